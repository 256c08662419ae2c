-- A large planning run for the benchmarks: 255 racks over four partners,
-- 30 locations in the 12 modules, 20 selection sizes of 2,500 combinations.
-- Load after schema/planning.sql. Figures vary with the rack number so that
-- some combinations stay within the allowances and others do not: with the
-- stand-in evaluator about half of those of 19 or 20 racks succeed.

INSERT INTO modules (idx, acronym, MTL_min, MTL_max, MTL_RFCA_min, MTL_RFCA_max,
                     LTL_min, LTL_max, LTL_RFCA_min, LTL_RFCA_max, MTL_total, acoustics)
SELECT seq, ELT(seq + 1, 'AIR', 'APM', 'CAM', 'HAB', 'JEM', 'JEMEF', 'JEMELMPS', 'LAB',
                'NOD1', 'NOD2', 'NOD3', 'TRUSS'),
       20, 200, 40, 150, 10, 120, 20, 100, 800, 60
FROM seq_0_to_11;

INSERT INTO locations (idx, module, RFCA)
SELECT seq, seq % 12, seq % 3 = 0 FROM seq_0_to_29;

INSERT INTO racks (idx, acronym, partner, location, sams, attached,
                   cycles_per_increment, hrs_per_cycle, upmass_resupply, mid_resupply,
                   stowage, power, keepalive_power, crew_training, crew_time,
                   MTL_flow, MTL_flow_keepalive, LTL_flow, LTL_flow_keepalive,
                   MTL_inlet, MTL_outlet, LTL_inlet, LTL_outlet,
                   video_uplink, video_downlink, video_rate,
                   nominal_uplink, peak_uplink, peak_uplink_duration,
                   nominal_downlink, peak_downlink, peak_downlink_duration,
                   nominal_1553, peak_1553, peak_1553_duration,
                   nominal_ethernet, peak_ethernet, peak_ethernet_duration,
                   nominal_HRL, peak_HRL, peak_HRL_duration)
SELECT seq, CONCAT('R', LPAD(seq, 3, '0')), ELT(seq % 4 + 1, 'NASA', 'ESA', 'JAXA', 'CSA'),
       seq % 30, CASE WHEN seq = 0 THEN 2 WHEN seq % 17 = 5 THEN 1 ELSE 0 END, seq % 9 = 4,
       2 + seq % 7, 10 + seq % 13, 40 + (seq * 37) % 160, seq % 4,
       seq % 3, 0.5 + (seq % 11) / 10, 0.05 + (seq % 5) / 50, 4 + seq % 20, 3 + seq % 15,
       (seq * 13) % 180, (seq * 7) % 40, (seq * 11) % 110, (seq * 3) % 30,
       16, 24, 4, 12, 0, 0, 0, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3
FROM seq_0_to_254;

INSERT INTO runs (idx, name, min, max, numcombos, tblname, newsams, inclength, upmass, bulk,
                  MLE, crewtime, crewtrng, stowage, power, keepalive, hskpg, middeckmass,
                  rack_overhead)
VALUES (1, 'Large run', 10, 29, 2500, 'bench_large', 1, 180, 6300, 400,
        60, 7, 350, 2, 14, 3, 0.5, 35, 0.6);

INSERT INTO selection (run, rack, status)
SELECT 1, seq, CASE WHEN seq IN (0, 1, 2) THEN 2 WHEN seq % 50 = 7 THEN 3
                    WHEN seq % 60 = 9 THEN 4 ELSE seq % 2 END
FROM seq_0_to_254;

INSERT INTO runcons (run, cons) VALUES (1, 'pair-a'), (1, 'pair-b');
INSERT INTO constraints (name, rack, `trigger`) VALUES
  ('pair-a', 10, 1), ('pair-a', 11, 0),
  ('pair-b', 20, 1), ('pair-b', 21, 0), ('pair-b', 22, 0);

INSERT INTO sums (outputfield, increment, name, red, green, blue, symbol) VALUES
  ('bandwidth', 1, 'Bandwidth', 0.2, 0.4, 0.8, 'square'),
  ('waste', 0, 'Waste', 0.5, 0.5, 0.5, 'circle');
