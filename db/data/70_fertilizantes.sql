-- The fertiliser catalogue the program starts with; the user edits it.
-- Costs in u$s per tonne of product, nitrogen in percent of its weight.
INSERT INTO Fertilizantes (ID, Nombre, PorcentajeNitrogeno, Costo) VALUES
  (1, 'Urea', 46, 560),
  (2, 'UAN (urea y nitrato de amonio)', 32, 420),
  (3, 'Nitrato de amonio', 34, 500),
  (4, 'Fosfato diamónico', 18, 690),
  (5, 'Nitrato de amonio calcáreo', 27, 450),
  (6, 'Sulfato de amonio', 21, 360);
