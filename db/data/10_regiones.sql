-- Regions, each with a map of its nuclei. The map of region k (in REGIONID
-- order) shows the k-th run of nuclei in NucleoID order, so the nuclei of a
-- region keep consecutive identifiers (see 20_nucleos.sql).
INSERT INTO Regiones (REGIONID, REGIONNOMBRE, REGIONIMAGEN) VALUES
  (1, 'Pampa Ondulada', 'region_pampa_ondulada'),
  (2, 'Sudeste Bonaerense', 'region_sudeste');
