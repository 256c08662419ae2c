-- The planning database: every table and column the suite reads.
-- The suite only reads these tables; planners fill them outside it.
-- `trigger` is a reserved word of the server and stands backquoted everywhere.

CREATE TABLE runs (
  idx INT NOT NULL PRIMARY KEY,      -- the run number given on the command line
  name VARCHAR(255),                 -- the run's name, title of the report's run table
  min INT,                           -- smallest selection size: racks drawn, always-selected ones included
  max INT,                           -- largest selection size, racks drawn; constraints can add racks beyond it
  numcombos INT,                     -- combinations generated per selection size; 0 or more; pordin's <order>
  tblname VARCHAR(64),               -- the run's results table in the output database; the graphs' <table>
  newsams INT,                       -- non-zero: halvane flags needssams; some rack must have sams 2, some sams 1; NULL: 0
  inclength DOUBLE,                  -- increment length, days
  upmass DOUBLE,                     -- launched upmass allowance, kg
  bulk DOUBLE,                       -- attached payloads taken off the upmass allowance, kg
  MLE DOUBLE,                        -- middeck allowance, middeck lockers
  crewtime DOUBLE,                   -- crew-time allowance, hours per week
  crewtrng DOUBLE,                   -- crew-training allowance, hours
  stowage DOUBLE,                    -- stowage allowance, racks
  power DOUBLE,                      -- power allowance, kW; over the increment, the energy allowance
  keepalive DOUBLE,                  -- keep-alive power allowance, kW
  hskpg DOUBLE,                      -- housekeeping power taken off the keep-alive allowance, kW
  middeckmass DOUBLE,                -- mass of one middeck locker, kg
  rack_overhead DOUBLE               -- overhead factor on a rack's resupply mass (0.6: 60 % more)
);

CREATE TABLE racks (
  idx INT NOT NULL PRIMARY KEY,      -- rack number; in ascending order, a selection string's positions
  acronym VARCHAR(64),               -- the rack's name in the reports; one rack per acronym
  partner VARCHAR(64),               -- the partner it belongs to; "Unknown" keeps it out of the bars
  location INT,                      -- the rack's location, a locations.idx; every rack needs one, attached too
  sams INT,                          -- 2: provides SAMS; 1: needs SAMS; any other value neither
  attached INT,                      -- 1: an attached payload, which adds no acoustics
  cycles_per_increment DOUBLE,       -- run cycles in one increment
  hrs_per_cycle DOUBLE,              -- hours per run cycle
  upmass_resupply DOUBLE,            -- resupply mass launched for the rack, kg
  mid_resupply DOUBLE,               -- resupply middeck lockers
  stowage DOUBLE,                    -- stowage, sixteenths of a rack
  power DOUBLE,                      -- power while running, kW
  keepalive_power DOUBLE,            -- power while not running, kW
  crew_training DOUBLE,              -- crew-training hours
  crew_time DOUBLE,                  -- crew time, hours per increment
  MTL_flow DOUBLE,                   -- MTL flow while running, unit of the module limits, held within them
  MTL_flow_keepalive DOUBLE,         -- MTL flow while not running, unit of the module limits, held within them
  LTL_flow DOUBLE,                   -- LTL flow while running, unit of the module limits
  LTL_flow_keepalive DOUBLE,         -- LTL flow while not running, unit of the module limits
  MTL_inlet DOUBLE,                  -- MTL inlet (read, used by no calculation)
  MTL_outlet DOUBLE,                 -- MTL outlet (read, used by no calculation)
  LTL_inlet DOUBLE,                  -- LTL inlet (read, used by no calculation)
  LTL_outlet DOUBLE,                 -- LTL outlet (read, used by no calculation)
  video_uplink DOUBLE,               -- video uplink (read, used by no calculation)
  video_downlink DOUBLE,             -- video downlink (read, used by no calculation)
  video_rate DOUBLE,                 -- video rate (read, used by no calculation)
  nominal_uplink DOUBLE,             -- nominal uplink (read, used by no calculation)
  peak_uplink DOUBLE,                -- peak uplink (read, used by no calculation)
  peak_uplink_duration DOUBLE,       -- duration of the peak uplink (read, used by no calculation)
  nominal_downlink DOUBLE,           -- nominal downlink (read, used by no calculation)
  peak_downlink DOUBLE,              -- peak downlink (read, used by no calculation)
  peak_downlink_duration DOUBLE,     -- duration of the peak downlink (read, used by no calculation)
  nominal_1553 DOUBLE,               -- nominal 1553 (read, used by no calculation)
  peak_1553 DOUBLE,                  -- peak 1553 (read, used by no calculation)
  peak_1553_duration DOUBLE,         -- duration of the peak 1553 (read, used by no calculation)
  nominal_ethernet DOUBLE,           -- nominal ethernet (read, used by no calculation)
  peak_ethernet DOUBLE,              -- peak ethernet (read, used by no calculation)
  peak_ethernet_duration DOUBLE,     -- duration of the peak ethernet (read, used by no calculation)
  nominal_HRL DOUBLE,                -- nominal HRL (read, used by no calculation)
  peak_HRL DOUBLE,                   -- peak HRL (read, used by no calculation)
  peak_HRL_duration DOUBLE           -- duration of the peak HRL (read, used by no calculation)
);

CREATE TABLE locations (
  idx INT NOT NULL PRIMARY KEY,      -- location key, referred to by racks.location
  module INT,                        -- the location's module, a modules.idx
  RFCA INT                           -- 1: the location's racks use the module's RFCA flow limits
);

CREATE TABLE modules (
  idx INT NOT NULL PRIMARY KEY,      -- module key, referred to by locations.module
  acronym VARCHAR(64),               -- module name (used by no calculation)
  MTL_min DOUBLE,                    -- lower MTL flow limit of a rack: a lower flow counts as this; 0 stays 0
  MTL_max DOUBLE,                    -- upper MTL flow limit of a rack: a higher flow counts as this
  MTL_RFCA_min DOUBLE,               -- lower MTL flow limit at an RFCA location
  MTL_RFCA_max DOUBLE,               -- upper MTL flow limit at an RFCA location
  LTL_min DOUBLE,                    -- lower LTL flow limit of a rack (LTL is held against no allowance)
  LTL_max DOUBLE,                    -- upper LTL flow limit of a rack (LTL is held against no allowance)
  LTL_RFCA_min DOUBLE,               -- lower LTL flow limit at an RFCA location
  LTL_RFCA_max DOUBLE,               -- upper LTL flow limit at an RFCA location
  MTL_total DOUBLE,                  -- MTL capacity, a flow; the sum x the increment's hours: MTL allowance
  acoustics DOUBLE                   -- must exist; the server sums it, the sum is not read
);

CREATE TABLE selection (
  run INT NOT NULL,                  -- the run, a runs.idx
  rack INT NOT NULL,                 -- the rack, a racks.idx; every rack needs a row for every run
  status INT,                        -- 0, 1: may be drawn; 2: in every combination; 3, 4: only through a constraint
  PRIMARY KEY (run, rack)
);

CREATE TABLE runcons (
  run INT NOT NULL,                  -- the run, a runs.idx
  cons VARCHAR(64) NOT NULL          -- a constraint that applies to the run, a constraints.name, in row order
);

CREATE TABLE constraints (
  name VARCHAR(64) NOT NULL,         -- the constraint's name
  rack INT,                          -- a rack of the constraint, a racks.idx, added when a trigger is in
  `trigger` INT                      -- 1: the row's rack is a trigger of the constraint; 0: it is not
);

CREATE TABLE sums (
  outputfield VARCHAR(48) NOT NULL,  -- stem of an extra column pair (_ttl, _xcd), added as halvane makes a results table
  increment INT,                     -- 1: the resource gets a line on the resource graph
  name VARCHAR(255),                 -- the resource's label on the graph and in its table
  red DOUBLE,                        -- red component of its line colour, 0 to 1
  green DOUBLE,                      -- green component of its line colour, 0 to 1
  blue DOUBLE,                       -- blue component of its line colour, 0 to 1
  symbol VARCHAR(32)                 -- its line's glyph: circle cross plus square diamond asterisk underscore triangle smallcircle smallsquare smalldiamond smallasterisk
);
