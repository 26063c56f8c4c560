-- Nuclei. NucleoNombre is also the shape description on the region map and the
-- name by which Curvas refers to the nucleus: keep it free of quotes and of the
-- LIKE wildcards % and _.
-- Pampa Ondulada: 1 to 3; Sudeste Bonaerense: 4 to 6.
INSERT INTO Nucleos (NucleoID, NucleoNombre, NucleoImg350) VALUES
  (1, 'Pergamino', 'nucleo_pergamino'),
  (2, 'Rojas', 'nucleo_rojas'),
  (3, 'Marcos Juárez', 'nucleo_marcos_juarez'),
  (4, 'Balcarce', 'nucleo_balcarce'),
  (5, 'Tres Arroyos', 'nucleo_tres_arroyos'),
  (6, 'Necochea', 'nucleo_necochea');
