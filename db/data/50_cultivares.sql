-- Wheat cultivars. CultivarNombre is the name by which Curvas refers to the
-- cultivar (no quotes, no LIKE wildcards); CultivarDescripcion is what the user
-- sees and picks, so it must be unique too.
INSERT INTO Cultivares (CultivarID, CultivarNombre, CultivarDescripcion) VALUES
  (1, 'Calandria 30', 'Calandria 30 - ciclo largo'),
  (2, 'Chajá 12', 'Chajá 12 - ciclo intermedio'),
  (3, 'Hornero 21', 'Hornero 21 - ciclo intermedio a largo'),
  (4, 'Ñandú 44', 'Ñandú 44 - ciclo corto'),
  (5, 'Tero 17', 'Tero 17 - ciclo corto, alta calidad panadera');
