-- Surcador database schema (SQLite).
-- The program reads and writes rows only; every table is created here, at build time.
-- Column order matters: the backup files and the restores work by position.

-- User data ------------------------------------------------------------------

CREATE TABLE Analisis (
  AnalisisID                    INTEGER PRIMARY KEY AUTOINCREMENT,
  AnalisisNombre                VARCHAR(150),
  AnalisisObservaciones         TEXT,
  AnalisisTituloGrafico         VARCHAR(100),
  AnalisisTituloEjeX            VARCHAR(100),
  AnalisisTituloEjeY            VARCHAR(100),
  AnalisisTituloEjeYSecundario  VARCHAR(50),
  AnalisisTituloGrafico2        VARCHAR(100),
  AnalisisTituloEjeX2           VARCHAR(100),
  AnalisisTituloEjeY2           VARCHAR(100),
  AnalisisTituloEjeY2Secundario VARCHAR(50),
  AnalisisGraficoMinimoEjeX     INTEGER,
  AnalisisGraficoMaximoEjeX     INTEGER,
  AnalisisGraficoLimiteEjeX     INTEGER,
  AnalisisGraficoMinimoEjeY     INTEGER,
  AnalisisGraficoMaximoEjeY     INTEGER,
  AnalisisGraficoLimiteEjeY     INTEGER,
  AnalisisGraficoMinimoEjeX2    INTEGER,
  AnalisisGraficoMaximoEjeX2    INTEGER,
  AnalisisGraficoLimiteEjeX2    INTEGER,
  AnalisisGraficoMinimoEjeY2    INTEGER,
  AnalisisGraficoMaximoEjeY2    INTEGER,
  AnalisisGraficoLimiteEjeY2    INTEGER,
  AnalisisGraficoMinimoEjeY3    INTEGER,
  AnalisisGraficoMaximoEjeY3    INTEGER,
  AnalisisGraficoLimiteEjeY3    INTEGER,
  AnalisisGraficoMinimoEjeY4    INTEGER,
  AnalisisGraficoMaximoEjeY4    INTEGER,
  AnalisisGraficoLimiteEjeY4    INTEGER,
  AnalisisFertilizanteID        INTEGER,
  AnalisisCostoFertTn           DOUBLE,
  AnalisisNDispRef              DOUBLE,
  AnalisisNDispRefNitratos0020  DOUBLE,
  AnalisisNDispRefNitratos2040  DOUBLE,
  AnalisisNDispRefNitratos4060  DOUBLE,
  AnalisisNDispRefDensidad0020  DOUBLE,
  AnalisisNDispRefDensidad2040  DOUBLE,
  AnalisisNDispRefDensidad4060  DOUBLE,
  AnalisisNDispRefFert1ID       INTEGER,
  AnalisisNDispRefFert2ID       INTEGER,
  AnalisisNDispRefFert1Kg       DOUBLE,
  AnalisisNDispRefFert2Kg       DOUBLE,
  AnalisisColor                 INTEGER,
  AnalisisMinimoGrano           SMALLINT,
  AnalisisMaximoGrano           SMALLINT,
  AnalisisMinimoFert            SMALLINT,
  AnalisisMaximoFert            SMALLINT
);

CREATE TABLE Escenarios (
  EscenarioID                INTEGER PRIMARY KEY AUTOINCREMENT,
  EscenarioAnalisisID        INTEGER,
  EscenarioNombre            VARCHAR(150),
  EscenarioNucleoID          INTEGER,
  EscenarioCultivarID        INTEGER,
  EscenarioToposecuenciaID   INTEGER,
  EscenarioPosicionEnTopo    SMALLINT UNSIGNED,
  EscenarioSerieCodigo       INTEGER,
  EscenarioCondicionHidrica  SMALLINT UNSIGNED,
  EscenarioModEnfermedad     SMALLINT UNSIGNED,
  EscenarioModFosforo        SMALLINT UNSIGNED,
  EscenarioModAzufre         SMALLINT UNSIGNED,
  EscenarioP80               BOOLEAN,
  EscenarioProm              BOOLEAN,
  EscenarioP20               BOOLEAN,
  EscenarioIncremento        BOOLEAN,
  EscenarioMargen            BOOLEAN,
  EscenarioIndice            INTEGER,
  EscenarioP80ValorA         DOUBLE,
  EscenarioP80ValorB         DOUBLE,
  EscenarioP80ValorC         DOUBLE,
  EscenarioPromValorA        DOUBLE,
  EscenarioPromValorB        DOUBLE,
  EscenarioPromValorc        DOUBLE,
  EscenarioP20ValorA         DOUBLE,
  EscenarioP20ValorB         DOUBLE,
  EscenarioP20Valorc         DOUBLE,
  EscenarioP80Funcion        VARCHAR(50),
  EscenarioPromFuncion       VARCHAR(50),
  EscenarioP20Funcion        VARCHAR(50),
  EscenarioColor             INTEGER,
  EscenarioFechaSiembra      VARCHAR(15)
);
CREATE INDEX EscenariosPorAnalisis ON Escenarios (EscenarioAnalisisID);

-- The program keeps identifiers as 32-bit integers: a row numbered beyond
-- 2147483647, which AUTOINCREMENT gives after a row of that number, would be
-- read as another one, or as a negative number. No such row is ever stored.
CREATE TRIGGER AnalisisIdentificadorAdmitido AFTER INSERT ON Analisis
WHEN NEW.AnalisisID NOT BETWEEN 1 AND 2147483647
BEGIN
  SELECT RAISE(ABORT, 'el análisis recibiría un identificador fuera del intervalo de 1 a 2147483647 que el programa admite');
END;
CREATE TRIGGER AnalisisIdentificadorCambiado AFTER UPDATE OF AnalisisID ON Analisis
WHEN NEW.AnalisisID NOT BETWEEN 1 AND 2147483647
BEGIN
  SELECT RAISE(ABORT, 'el análisis recibiría un identificador fuera del intervalo de 1 a 2147483647 que el programa admite');
END;
CREATE TRIGGER EscenarioIdentificadorAdmitido AFTER INSERT ON Escenarios
WHEN NEW.EscenarioID NOT BETWEEN 1 AND 2147483647
BEGIN
  SELECT RAISE(ABORT, 'el escenario recibiría un identificador fuera del intervalo de 1 a 2147483647 que el programa admite');
END;
CREATE TRIGGER EscenarioIdentificadorCambiado AFTER UPDATE OF EscenarioID ON Escenarios
WHEN NEW.EscenarioID NOT BETWEEN 1 AND 2147483647
BEGIN
  SELECT RAISE(ABORT, 'el escenario recibiría un identificador fuera del intervalo de 1 a 2147483647 que el programa admite');
END;

CREATE TABLE Estado (
  AnalisisId  INTEGER,
  PrecioTrigo DOUBLE,
  RegionId    INTEGER
);

CREATE TABLE analisistemporal (
  analisisanterior INTEGER,
  analisisnuevo    INTEGER
);

CREATE TABLE Fertilizantes (
  ID                  INTEGER PRIMARY KEY AUTOINCREMENT,
  Nombre              VARCHAR(100),
  PorcentajeNitrogeno DOUBLE,
  Costo               DOUBLE
);

CREATE TRIGGER FertilizanteIdentificadorAdmitido AFTER INSERT ON Fertilizantes
WHEN NEW.ID NOT BETWEEN 1 AND 2147483647
BEGIN
  SELECT RAISE(ABORT, 'el fertilizante recibiría un identificador fuera del intervalo de 1 a 2147483647 que el programa admite');
END;
CREATE TRIGGER FertilizanteIdentificadorCambiado AFTER UPDATE OF ID ON Fertilizantes
WHEN NEW.ID NOT BETWEEN 1 AND 2147483647
BEGIN
  SELECT RAISE(ABORT, 'el fertilizante recibiría un identificador fuera del intervalo de 1 a 2147483647 que el programa admite');
END;

-- Reference data replaced by the nuclei import --------------------------------

CREATE TABLE Nucleos (
  NucleoID     INTEGER PRIMARY KEY,
  NucleoNombre VARCHAR(50),
  NucleoImg350 VARCHAR(50)
);

CREATE TABLE Toposecuencias (
  ToposecuenciaID       INTEGER PRIMARY KEY,
  ToposecuenciaNucleoID INTEGER,
  ToposecuenciaNombre   VARCHAR(100),
  ToposecuenciaImg      VARCHAR(50)
);

CREATE TABLE SeriesXToposecuencia (
  ID              INTEGER PRIMARY KEY,
  ToposecuenciaID INTEGER,
  OrdenEnToposec  INTEGER,
  SerieCodigo     INTEGER
);

CREATE TABLE Series (
  SerieID            INTEGER PRIMARY KEY AUTOINCREMENT,
  SerieCodigo        INTEGER,
  SerieNombre        VARCHAR(50),
  SerieClasificacion VARCHAR(50),
  SerieOrden         INTEGER,
  SerieHorizonte     VARCHAR(15),
  SerieProfundidad   DOUBLE,
  SerieArena         DOUBLE,
  SerieArcilla       DOUBLE,
  SerieLimo          DOUBLE,
  SeriePh            DOUBLE,
  SerieMO            DOUBLE
);
CREATE INDEX SeriesPorCodigo ON Series (SerieCodigo);

CREATE TABLE UnidadesCartograficas (
  ID              INTEGER PRIMARY KEY,
  ToposecuenciaID INTEGER,
  Simbolo         VARCHAR(50),
  Paisaje         VARCHAR(255),
  Suelo           VARCHAR(100),
  Porcentaje      DOUBLE,
  Posicion        VARCHAR(255),
  Limitantes      VARCHAR(255)
);

CREATE TABLE Curvas (
  CurvaID               INTEGER PRIMARY KEY,
  CurvaNucleo           VARCHAR(50),
  CurvaCultivar         VARCHAR(50),
  CurvaCondicionHidrica VARCHAR(20),
  CurvaSerie            VARCHAR(50),
  CurvaCurva            VARCHAR(10),
  CurvaValorA           DOUBLE,
  CurvaValorB           DOUBLE,
  CurvaValorC           DOUBLE,
  curvafechasiembra     VARCHAR(50)
);
CREATE INDEX CurvasPorSerie ON Curvas (CurvaSerie);

-- Reference data never written ----------------------------------------------

CREATE TABLE Regiones (
  REGIONID     INTEGER PRIMARY KEY,
  REGIONNOMBRE VARCHAR(100),
  REGIONIMAGEN VARCHAR(50)
);

CREATE TABLE Cultivares (
  CultivarID          INTEGER PRIMARY KEY,
  CultivarNombre      VARCHAR(50),
  CultivarDescripcion VARCHAR(50)
);

CREATE TABLE DetalleModificadores (
  CodigoEnfermedad INTEGER,
  CodigoFosforo    INTEGER,
  CodigoAzufre     INTEGER,
  Descripcion      VARCHAR(255),
  PRIMARY KEY (CodigoEnfermedad, CodigoFosforo, CodigoAzufre)
);

CREATE TABLE FOSFORO (
  FOSFOROCODIGO      INTEGER PRIMARY KEY,
  FOSFOROMODIFICADOR DOUBLE
);

CREATE TABLE AZUFRE (
  AZUFRECODIGO      INTEGER PRIMARY KEY,
  AZUFREMODIFICADOR DOUBLE
);

CREATE TABLE ENFERMEDAD (
  ENFERMEDADCODIGO      INTEGER PRIMARY KEY,
  ENFERMEDADMODIFICADOR DOUBLE
);
