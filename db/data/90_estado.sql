-- The one row of Estado: no analysis chosen yet, a plausible net wheat price
-- (u$s per tonne) and the first region.
INSERT INTO Estado (AnalisisId, PrecioTrigo, RegionId) VALUES (0, 180, 1);
