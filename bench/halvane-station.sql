-- halvane's own benchmark run: 40 racks, 2 always selected, 30 selectable,
-- 8 never drawn; two constraints and the SAMS rule; one selection size of
-- 5,000 combinations. Load after schema/planning.sql.
INSERT INTO racks (idx, acronym, sams)
SELECT seq, CONCAT('R', seq), CASE WHEN seq = 1 THEN 2 WHEN seq % 7 = 3 THEN 1 ELSE 0 END
FROM seq_1_to_40;
INSERT INTO selection (run, rack, status)
SELECT 1, seq, CASE WHEN seq <= 2 THEN 2 WHEN seq <= 32 THEN seq % 2 ELSE 3 + seq % 2 END
FROM seq_1_to_40;
INSERT INTO runcons VALUES (1, 'pair'), (1, 'chain');
INSERT INTO constraints VALUES ('pair', 5, 1), ('pair', 33, 0), ('chain', 33, 1), ('chain', 34, 0);
INSERT INTO runs (idx, name, min, max, tblname, numcombos, newsams)
VALUES (1, 'bench', 20, 20, 'bench40', 5000, 1);
