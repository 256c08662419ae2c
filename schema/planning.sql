-- The planning database: every table and column the suite reads.
-- The suite only reads these tables; planners fill them outside it.
-- `trigger` is a reserved word of the server and stands backquoted everywhere.

CREATE TABLE runs (
  idx INT NOT NULL PRIMARY KEY,
  name VARCHAR(255),
  min INT,
  max INT,
  numcombos INT,
  tblname VARCHAR(64),
  newsams INT,
  inclength DOUBLE,
  upmass DOUBLE,
  bulk DOUBLE,
  MLE DOUBLE,
  crewtime DOUBLE,
  crewtrng DOUBLE,
  stowage DOUBLE,
  power DOUBLE,
  keepalive DOUBLE,
  hskpg DOUBLE,
  middeckmass DOUBLE,
  rack_overhead DOUBLE
);

CREATE TABLE racks (
  idx INT NOT NULL PRIMARY KEY,
  acronym VARCHAR(64),
  partner VARCHAR(64),
  location INT,
  sams INT,
  attached INT,
  cycles_per_increment DOUBLE,
  hrs_per_cycle DOUBLE,
  upmass_resupply DOUBLE,
  mid_resupply DOUBLE,
  stowage DOUBLE,
  power DOUBLE,
  keepalive_power DOUBLE,
  crew_training DOUBLE,
  crew_time DOUBLE,
  MTL_flow DOUBLE,
  MTL_flow_keepalive DOUBLE,
  LTL_flow DOUBLE,
  LTL_flow_keepalive DOUBLE,
  MTL_inlet DOUBLE,
  MTL_outlet DOUBLE,
  LTL_inlet DOUBLE,
  LTL_outlet DOUBLE,
  video_uplink DOUBLE,
  video_downlink DOUBLE,
  video_rate DOUBLE,
  nominal_uplink DOUBLE,
  peak_uplink DOUBLE,
  peak_uplink_duration DOUBLE,
  nominal_downlink DOUBLE,
  peak_downlink DOUBLE,
  peak_downlink_duration DOUBLE,
  nominal_1553 DOUBLE,
  peak_1553 DOUBLE,
  peak_1553_duration DOUBLE,
  nominal_ethernet DOUBLE,
  peak_ethernet DOUBLE,
  peak_ethernet_duration DOUBLE,
  nominal_HRL DOUBLE,
  peak_HRL DOUBLE,
  peak_HRL_duration DOUBLE
);

CREATE TABLE locations (
  idx INT NOT NULL PRIMARY KEY,
  module INT,
  RFCA INT
);

CREATE TABLE modules (
  idx INT NOT NULL PRIMARY KEY,
  acronym VARCHAR(64),
  MTL_min DOUBLE,
  MTL_max DOUBLE,
  MTL_RFCA_min DOUBLE,
  MTL_RFCA_max DOUBLE,
  LTL_min DOUBLE,
  LTL_max DOUBLE,
  LTL_RFCA_min DOUBLE,
  LTL_RFCA_max DOUBLE,
  MTL_total DOUBLE,
  acoustics DOUBLE
);

CREATE TABLE selection (
  run INT NOT NULL,
  rack INT NOT NULL,
  status INT,
  PRIMARY KEY (run, rack)
);

CREATE TABLE runcons (
  run INT NOT NULL,
  cons VARCHAR(64) NOT NULL
);

CREATE TABLE constraints (
  name VARCHAR(64) NOT NULL,
  rack INT,
  `trigger` INT
);

CREATE TABLE sums (
  outputfield VARCHAR(48) NOT NULL,
  increment INT,
  name VARCHAR(255),
  red DOUBLE,
  green DOUBLE,
  blue DOUBLE,
  symbol VARCHAR(32)
);
