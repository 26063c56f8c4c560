-- Yield multipliers of the three modifiers: 1 for the best level (code 0),
-- lower as disease, phosphorus deficiency or sulphur deterioration worsen.
INSERT INTO FOSFORO (FOSFOROCODIGO, FOSFOROMODIFICADOR) VALUES
  (0, 1.0),   -- mayor a 15 ppm
  (1, 0.88),  -- entre 10 y 15 ppm
  (2, 0.75);  -- menor a 10 ppm

INSERT INTO AZUFRE (AZUFRECODIGO, AZUFREMODIFICADOR) VALUES
  (0, 1.0),   -- sin deterioro
  (1, 0.9);   -- con deterioro

INSERT INTO ENFERMEDAD (ENFERMEDADCODIGO, ENFERMEDADMODIFICADOR) VALUES
  (0, 1.0),   -- sin enfermedades
  (1, 0.92),  -- ataques leves
  (2, 0.82),  -- ataques medios
  (3, 0.7);   -- ataques severos

-- One description for every combination of the three codes (4 x 3 x 2): the
-- chart window joins scenarios with this table, so a missing combination would
-- hide the scenario.
INSERT INTO DetalleModificadores (CodigoEnfermedad, CodigoFosforo, CodigoAzufre, Descripcion) VALUES
  (0, 0, 0, 'Sin enfermedades; fósforo mayor a 15 ppm; azufre sin deterioro'),
  (0, 0, 1, 'Sin enfermedades; fósforo mayor a 15 ppm; azufre con deterioro'),
  (0, 1, 0, 'Sin enfermedades; fósforo entre 10 y 15 ppm; azufre sin deterioro'),
  (0, 1, 1, 'Sin enfermedades; fósforo entre 10 y 15 ppm; azufre con deterioro'),
  (0, 2, 0, 'Sin enfermedades; fósforo menor a 10 ppm; azufre sin deterioro'),
  (0, 2, 1, 'Sin enfermedades; fósforo menor a 10 ppm; azufre con deterioro'),
  (1, 0, 0, 'Ataques leves de enfermedades; fósforo mayor a 15 ppm; azufre sin deterioro'),
  (1, 0, 1, 'Ataques leves de enfermedades; fósforo mayor a 15 ppm; azufre con deterioro'),
  (1, 1, 0, 'Ataques leves de enfermedades; fósforo entre 10 y 15 ppm; azufre sin deterioro'),
  (1, 1, 1, 'Ataques leves de enfermedades; fósforo entre 10 y 15 ppm; azufre con deterioro'),
  (1, 2, 0, 'Ataques leves de enfermedades; fósforo menor a 10 ppm; azufre sin deterioro'),
  (1, 2, 1, 'Ataques leves de enfermedades; fósforo menor a 10 ppm; azufre con deterioro'),
  (2, 0, 0, 'Ataques medios de enfermedades; fósforo mayor a 15 ppm; azufre sin deterioro'),
  (2, 0, 1, 'Ataques medios de enfermedades; fósforo mayor a 15 ppm; azufre con deterioro'),
  (2, 1, 0, 'Ataques medios de enfermedades; fósforo entre 10 y 15 ppm; azufre sin deterioro'),
  (2, 1, 1, 'Ataques medios de enfermedades; fósforo entre 10 y 15 ppm; azufre con deterioro'),
  (2, 2, 0, 'Ataques medios de enfermedades; fósforo menor a 10 ppm; azufre sin deterioro'),
  (2, 2, 1, 'Ataques medios de enfermedades; fósforo menor a 10 ppm; azufre con deterioro'),
  (3, 0, 0, 'Ataques severos de enfermedades; fósforo mayor a 15 ppm; azufre sin deterioro'),
  (3, 0, 1, 'Ataques severos de enfermedades; fósforo mayor a 15 ppm; azufre con deterioro'),
  (3, 1, 0, 'Ataques severos de enfermedades; fósforo entre 10 y 15 ppm; azufre sin deterioro'),
  (3, 1, 1, 'Ataques severos de enfermedades; fósforo entre 10 y 15 ppm; azufre con deterioro'),
  (3, 2, 0, 'Ataques severos de enfermedades; fósforo menor a 10 ppm; azufre sin deterioro'),
  (3, 2, 1, 'Ataques severos de enfermedades; fósforo menor a 10 ppm; azufre con deterioro');
