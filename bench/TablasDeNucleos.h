#pragma once

// The six tables of the nucleos.mdb of a nuclei archive, as SQLite holds them:
// what the import benchmarks fill with rows of their own.
namespace bench {

inline constexpr const char *kTablasDeNucleos = R"sql(
CREATE TABLE Nucleos (NucleoID INTEGER PRIMARY KEY, NucleoNombre TEXT, NucleoImg350 TEXT);
CREATE TABLE Series (SerieID INTEGER PRIMARY KEY, SerieCodigo INTEGER, SerieNombre TEXT, SerieClasificacion TEXT,
  SerieOrden INTEGER, SerieHorizonte TEXT, SerieProfundidad REAL, SerieArena REAL, SerieArcilla REAL,
  SerieLimo REAL, SeriePh REAL, SerieMO REAL);
CREATE TABLE Curvas (CurvaID INTEGER PRIMARY KEY, CurvaNucleo TEXT, CurvaCultivar TEXT,
  CurvaCondicionHidrica TEXT, CurvaSerie TEXT, CurvaCurva TEXT, CurvaValorA REAL, CurvaValorB REAL,
  CurvaValorC REAL);
CREATE TABLE SeriesXToposecuencia (ID INTEGER PRIMARY KEY, ToposecuenciaID INTEGER, OrdenEnToposec INTEGER,
  SerieCodigo INTEGER);
CREATE TABLE Toposecuencias (ToposecuenciaID INTEGER PRIMARY KEY, ToposecuenciaNucleoID INTEGER,
  ToposecuenciaNombre TEXT, ToposecuenciaImg TEXT);
CREATE TABLE UnidadesCartograficas (ID INTEGER PRIMARY KEY, ToposecuenciaID INTEGER, Simbolo TEXT, Paisaje TEXT,
  Suelo TEXT, Porcentaje REAL, Posicion TEXT, Limitantes TEXT);
)sql";

} // namespace bench
