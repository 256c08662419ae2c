-- A sample station for trying the suite end to end: twelve modules, thirty-one
-- rack locations, forty-two payload racks of four partners (two of them of
-- partner "Unknown", which the report leaves out of its bars) and two
-- planning runs. Load it into the planning database after schema/planning.sql:
--   mariadb vesk_data < schema/planning.sql
--   mariadb vesk_data < examples/station.sql
-- Run 1 writes the results table "fleen", the table the graph programs read
-- by default; its allowances are set so that about half of the combinations
-- of fourteen racks stay within every resource.

-- Flow limits in lb/hr for a rack at an ordinary and at an RFCA location;
-- MTL_total is the module's moderate-temperature loop capacity.
INSERT INTO modules (idx, acronym, MTL_min, MTL_max, MTL_RFCA_min, MTL_RFCA_max,
                     LTL_min, LTL_max, LTL_RFCA_min, LTL_RFCA_max, MTL_total, acoustics) VALUES
  ( 1, 'AIR',        0,   0,   0,   0, 100, 300, 100, 300,   0, 55),
  ( 2, 'APM',      100, 450, 200, 900, 100, 350, 150, 600, 380, 55),
  ( 3, 'CAM',      100, 400, 150, 800, 100, 300, 150, 500, 240, 52),
  ( 4, 'HAB',      100, 400, 150, 800, 100, 300, 150, 500, 180, 50),
  ( 5, 'JEM',      100, 450, 200, 900, 100, 350, 150, 600, 340, 55),
  ( 6, 'JEMEF',      0,   0,   0,   0,   0,   0,   0,   0,   0,  0),
  ( 7, 'JEMELMPS',  80, 250,  80, 250,  80, 250,  80, 250,  60, 50),
  ( 8, 'LAB',      100, 450, 200, 900, 100, 350, 150, 600, 440, 55),
  ( 9, 'NOD1',      80, 300, 100, 500,  80, 300, 100, 400,  90, 52),
  (10, 'NOD2',      80, 300, 100, 500,  80, 300, 100, 400, 140, 52),
  (11, 'NOD3',      80, 300, 100, 500,  80, 300, 100, 400, 150, 52),
  (12, 'TRUSS',      0,   0,   0,   0,   0,   0,   0,   0,   0,  0);

-- Rack locations: module and whether the location uses the module's RFCA limits.
INSERT INTO locations (idx, module, RFCA) VALUES
  ( 1,  8, 0),  -- LAB1
  ( 2,  8, 1),  -- LAB2
  ( 3,  8, 0),  -- LAB3
  ( 4,  8, 0),  -- LAB4
  ( 5,  8, 1),  -- LAB5
  ( 6,  8, 0),  -- LAB6
  ( 7,  2, 0),  -- APM1
  ( 8,  2, 0),  -- APM2
  ( 9,  2, 1),  -- APM3
  (10,  2, 0),  -- APM4
  (11,  2, 0),  -- APM5
  (12,  5, 1),  -- JEM1
  (13,  5, 0),  -- JEM2
  (14,  5, 0),  -- JEM3
  (15,  5, 0),  -- JEM4
  (16,  5, 0),  -- JEM5
  (17,  3, 0),  -- CAM1
  (18,  3, 0),  -- CAM2
  (19,  4, 0),  -- HAB1
  (20,  4, 1),  -- HAB2
  (21, 10, 0),  -- NOD2a
  (22, 10, 1),  -- NOD2b
  (23, 11, 0),  -- NOD3a
  (24,  9, 0),  -- NOD1a
  (25,  1, 0),  -- AIRa
  (26,  7, 0),  -- ELM1
  (27,  6, 0),  -- EF1
  (28,  6, 0),  -- EF2
  (29,  6, 0),  -- EF3
  (30, 12, 0),  -- ELC1
  (31, 12, 0);  -- ELC2

-- Racks. sams: 2 provides the SAMS sensor, 1 needs it. Runtime is
-- cycles_per_increment x hrs_per_cycle hours; resupply mass in kg, middecks in
-- lockers, stowage in sixteenths of a rack, power in kW, crew figures in hours,
-- loop flows in lb/hr.
INSERT INTO racks (idx, acronym, partner, location, sams, attached,
                   cycles_per_increment, hrs_per_cycle, upmass_resupply, mid_resupply, stowage,
                   power, keepalive_power, crew_training, crew_time,
                   MTL_flow, MTL_flow_keepalive, LTL_flow, LTL_flow_keepalive) VALUES
  ( 1, 'FLUIDS-1',      'NASA',     1, 1, 0, 40,   60, 120, 2, 4, 2.2, 0.30, 18, 46, 300,  90,   0,  0),
  ( 2, 'COMBUST',       'NASA',     2, 1, 0, 30,   50, 180, 3, 6, 2.8, 0.40, 24, 60, 420, 120,   0,  0),
  ( 3, 'BIOCULT',       'NASA',     3, 0, 0,  1, 4320,  60, 2, 3, 0.9, 0.90, 10, 38, 180, 180,   0,  0),
  ( 4, 'MATSCI-1',      'NASA',     4, 1, 0, 25,   80, 210, 1, 5, 2.6, 0.35, 20, 40, 380, 110,   0,  0),
  ( 5, 'HUMANLAB',      'NASA',     5, 0, 0, 60,   20,  90, 4, 6, 1.2, 0.20, 30, 96, 200,  60, 150, 50),
  ( 6, 'FREEZER-A',     'NASA',     6, 0, 0,  1, 4320,  70, 3, 2, 0.8, 0.80,  6, 20, 160, 160,   0,  0),
  ( 7, 'EXPRESS-3',     'NASA',    21, 0, 0, 50,   40, 110, 3, 4, 1.4, 0.25, 14, 42,   0,   0, 220, 70),
  ( 8, 'EXPRESS-4',     'NASA',    19, 0, 0, 45,   40, 100, 3, 4, 1.3, 0.25, 14, 40,   0,   0, 220, 70),
  ( 9, 'GLOVEBOX',      'NASA',    20, 0, 0, 70,   30, 140, 2, 5, 1.6, 0.15, 28, 90, 250,  50,   0,  0),
  (10, 'CRYOLAB',       'NASA',    23, 0, 0,  1, 4320,  90, 2, 3, 1.0, 1.00,  8, 24, 200, 200,   0,  0),
  (11, 'CRYO-ANALYZER', 'NASA',    17, 0, 0, 20,   60,  80, 1, 2, 1.8, 0.20, 12, 30, 260,  70,   0,  0),
  (12, 'RADMON',        'NASA',    30, 0, 1,  1, 4320,  25, 0, 0, 0.3, 0.30,  2,  4,   0,   0,   0,  0),
  (13, 'EARTHCAM',      'NASA',    31, 0, 1, 40,   50,  40, 0, 1, 0.6, 0.10,  4, 10,   0,   0,   0,  0),
  (14, 'EXERCISE-R',    'NASA',    24, 0, 0, 90,   24, 160, 2, 6, 0.9, 0.05, 16, 60,   0,   0, 150, 40),
  (15, 'FLUIDLAB-E',    'ESA',      7, 1, 0, 35,   55, 150, 2, 5, 2.4, 0.35, 22, 44, 360, 100,   0,  0),
  (16, 'BIOLAB-E',      'ESA',      8, 0, 0, 20,  120, 130, 3, 4, 2.0, 0.45, 26, 52, 320, 120,   0,  0),
  (17, 'PHYSIO-E',      'ESA',      9, 0, 0, 55,   25,  80, 3, 5, 1.1, 0.20, 20, 70, 240,  80,   0,  0),
  (18, 'DRAWER-E',      'ESA',     10, 0, 0, 40,   40,  70, 2, 3, 1.0, 0.20, 10, 30, 200,  60,   0,  0),
  (19, 'MELTLAB-E',     'ESA',     11, 1, 0, 30,   70, 200, 1, 4, 2.9, 0.40, 18, 36, 450, 130,   0,  0),
  (20, 'SOLARMON-E',    'ESA',     27, 0, 1,  1, 4320,  20, 0, 0, 0.4, 0.40,  2,  4,   0,   0,   0,  0),
  (21, 'INCUB-E',       'ESA',     18, 0, 0,  1, 4320,  60, 2, 2, 0.7, 0.70,  6, 18, 150, 150,   0,  0),
  (22, 'PLASMA-E',      'ESA',     25, 0, 0, 25,   40,  60, 1, 2, 1.5, 0.10, 14, 28,   0,   0, 180, 50),
  (23, 'SAMS-SENSOR',   'JAXA',    12, 2, 0,  1, 4320,  30, 1, 1, 0.3, 0.30,  4,  8, 120, 120,   0,  0),
  (24, 'CRYSTAL-J',     'JAXA',    13, 1, 0, 30,   60, 110, 2, 3, 1.7, 0.30, 16, 34, 280,  90,   0,  0),
  (25, 'CELLBIO-J',     'JAXA',    14, 0, 0, 25,   90, 120, 3, 4, 1.6, 0.40, 22, 48, 300, 110,   0,  0),
  (26, 'FURNACE-J',     'JAXA',    15, 0, 0, 20,   80, 190, 1, 5, 3.0, 0.30, 18, 32, 480, 120,   0,  0),
  (27, 'AQUA-J',        'JAXA',    16, 0, 0,  1, 4320,  90, 2, 3, 0.9, 0.90, 12, 36, 170, 170,   0,  0),
  (28, 'EXPOSED-J',     'JAXA',    28, 0, 1, 30,  100,  50, 0, 1, 0.8, 0.20,  4, 10,   0,   0,   0,  0),
  (29, 'XRAY-J',        'JAXA',    29, 0, 1,  1, 4320,  45, 0, 0, 0.5, 0.50,  2,  6,   0,   0,   0,  0),
  (30, 'STOWAGE-J',     'JAXA',    26, 0, 0, 10,   10,  40, 2, 8, 0.2, 0.05,  2, 12,   0,   0,   0,  0),
  (31, 'VISION-C',      'CSA',      1, 0, 0, 40,   30,  60, 1, 2, 0.8, 0.10, 10, 24, 150,  40,   0,  0),
  (32, 'BONE-C',        'CSA',      3, 0, 0, 30,   30,  50, 2, 2, 0.6, 0.10, 14, 50,   0,   0, 120, 30),
  (33, 'MICROFLOW-C',   'CSA',     10, 0, 0, 35,   45,  70, 1, 3, 1.2, 0.15, 12, 26, 220,  60,   0,  0),
  (34, 'SLEEP-C',       'CSA',     19, 0, 0,  1, 4320,  20, 1, 1, 0.2, 0.20,  6, 30,   0,   0,   0,  0),
  (35, 'PLANT-C',       'CSA',     13, 0, 0,  1, 4320,  80, 3, 4, 1.1, 1.10, 16, 40, 210, 210,   0,  0),
  (36, 'EXPRESS-5',     'NASA',    22, 0, 0, 50,   40, 100, 3, 4, 1.3, 0.25, 14, 40,   0,   0, 210, 70),
  (37, 'GAS-SUPPLY',    'NASA',    17, 0, 0,  1, 4320, 150, 0, 6, 0.2, 0.20,  4,  8,   0,   0,   0,  0),
  (38, 'ROBOTARM-J',    'JAXA',    14, 0, 0, 20,   30,  70, 1, 2, 1.4, 0.10, 26, 40,   0,   0, 160, 40),
  (39, 'ACOUSTIC-E',    'ESA',     21, 0, 0, 10,   20,  40, 1, 1, 0.5, 0.05,  8, 16,   0,   0,   0,  0),
  (40, 'OLDCAM-C',      'CSA',     23, 0, 0, 20,   20,  30, 1, 1, 0.4, 0.05,  4,  8,   0,   0,   0,  0),
  (41, 'TESTBED-X',     'Unknown',  7, 0, 0, 30,   40,  80, 2, 3, 1.5, 0.20, 12, 30, 200,  60,   0,  0),
  (42, 'PROTO-Y',       'Unknown', 15, 0, 0, 25,   50,  90, 1, 3, 1.8, 0.25, 10, 24, 260,  80,   0,  0);

-- Run 1: a full increment with the SAMS rule on. Run 2: a shorter, leaner one.
-- Allowances: upmass and bulk in kg, MLE in middeck lockers, crewtime in hours
-- per week, crewtrng in hours, stowage in racks, power, keepalive and hskpg in kW.
INSERT INTO runs (idx, name, min, max, numcombos, tblname, newsams, inclength,
                  upmass, bulk, MLE, crewtime, crewtrng, stowage, power, keepalive, hskpg,
                  middeckmass, rack_overhead) VALUES
  (1, 'Increment 21 baseline', 8, 20, 250, 'fleen', 1, 180,
   3550, 250, 28, 22, 210, 3.35, 11, 7.0, 0.8, 35, 0.6),
  (2, 'Increment 22 lean', 4, 14, 200, 'increment22', 0, 120,
   2200, 300, 18, 18, 140, 2.4, 9, 5.5, 0.8, 35, 0.6);

-- Selection status per rack and run: 0 and 1 may be drawn, 2 flies in every
-- combination, 3 and 4 are never drawn but a constraint can bring them in.
INSERT INTO selection (run, rack, status) VALUES
  (1,  1, 0), (1,  2, 0), (1,  3, 0), (1,  4, 0), (1,  5, 0), (1,  6, 0),
  (1,  7, 0), (1,  8, 0), (1,  9, 0), (1, 10, 1), (1, 11, 3), (1, 12, 0),
  (1, 13, 0), (1, 14, 2), (1, 15, 0), (1, 16, 0), (1, 17, 0), (1, 18, 0),
  (1, 19, 0), (1, 20, 0), (1, 21, 0), (1, 22, 1), (1, 23, 2), (1, 24, 0),
  (1, 25, 0), (1, 26, 0), (1, 27, 0), (1, 28, 0), (1, 29, 1), (1, 30, 1),
  (1, 31, 0), (1, 32, 0), (1, 33, 1), (1, 34, 2), (1, 35, 0), (1, 36, 1),
  (1, 37, 4), (1, 38, 1), (1, 39, 3), (1, 40, 3), (1, 41, 1), (1, 42, 4);
INSERT INTO selection (run, rack, status) VALUES
  (2,  1, 0), (2,  2, 0), (2,  3, 0), (2,  4, 0), (2,  5, 3), (2,  6, 0),
  (2,  7, 0), (2,  8, 4), (2,  9, 3), (2, 10, 1), (2, 11, 3), (2, 12, 0),
  (2, 13, 0), (2, 14, 2), (2, 15, 0), (2, 16, 0), (2, 17, 0), (2, 18, 0),
  (2, 19, 3), (2, 20, 0), (2, 21, 0), (2, 22, 1), (2, 23, 2), (2, 24, 0),
  (2, 25, 0), (2, 26, 3), (2, 27, 0), (2, 28, 0), (2, 29, 1), (2, 30, 1),
  (2, 31, 0), (2, 32, 0), (2, 33, 1), (2, 34, 0), (2, 35, 4), (2, 36, 4),
  (2, 37, 4), (2, 38, 1), (2, 39, 3), (2, 40, 3), (2, 41, 1), (2, 42, 4);

-- Constraints: flying a trigger rack brings every rack of its constraint.
-- The two cryo constraints chain: the freezer brings the cryo lab, which in
-- turn brings the analyzer, a rack that is never drawn on its own. The
-- acoustics rack of the dead pair is triggered only by a rack that is itself
-- never drawn, so neither of the two is ever selectable in run 1.
INSERT INTO constraints (name, rack, `trigger`) VALUES
  ('cryo-chain-1',  6, 1),
  ('cryo-chain-1', 10, 0),
  ('cryo-chain-2', 10, 1),
  ('cryo-chain-2', 11, 0),
  ('combustion-pair',  2, 1),
  ('combustion-pair', 37, 0),
  ('dead-pair', 40, 1),
  ('dead-pair', 39, 0);
INSERT INTO runcons (run, cons) VALUES
  (1, 'cryo-chain-1'),
  (1, 'cryo-chain-2'),
  (1, 'combustion-pair'),
  (1, 'dead-pair'),
  (2, 'cryo-chain-1'),
  (2, 'combustion-pair');

-- Extra resources: each adds a result-column pair to every results table;
-- the one with increment 1 also gets a line on the resource graph.
INSERT INTO sums (outputfield, increment, name, red, green, blue, symbol) VALUES
  ('kuband', 1, 'Ku-band downlink', 0.55, 0.35, 0.1, 'smalldiamond'),
  ('ammonia_vent', 0, 'Ammonia venting', 0.3, 0.3, 0.3, 'cross');
