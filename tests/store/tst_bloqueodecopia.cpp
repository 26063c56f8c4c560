// The lock by which one copy of the program at a time changes a store: a
// second copy finds it held, in this process or in another; a copy that
// ends, also killed, leaves it free.
#include "Fixture.h"
#include "SinEscritura.h"
#include "store/BloqueoDeCopia.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <cstdio>
#include <unistd.h>

using store::BloqueoDeCopia;

namespace {

// Run as another copy: takes the lock of the store named in this variable,
// says whether it got it, and waits to be killed.
const char *kVariableOtraCopia = "SURCADOR_PRUEBA_OTRA_COPIA";

int OtraCopia(const QString &archivo)
{
    static BloqueoDeCopia bloqueo;
    const bool tomado = bloqueo.tomar(archivo) == BloqueoDeCopia::Resultado::Tomado;
    std::puts(tomado ? "tomado" : "ajeno");
    std::fflush(stdout);
    for (;;)
        pause();
}

} // namespace

class TstBloqueoDeCopia : public QObject {
    Q_OBJECT

private slots:
    void segundaCopiaEnElMismoProceso();
    void otroNombreDelMismoArchivo();
    void copiaMuertaNoDejaElBloqueo();
    void carpetaSinEscritura();
};

void TstBloqueoDeCopia::segundaCopiaEnElMismoProceso()
{
    BaseDePrueba base;
    BloqueoDeCopia primera, segunda;
    QCOMPARE(primera.tomar(base.archivo()), BloqueoDeCopia::Resultado::Tomado);
    QCOMPARE(primera.tomar(base.archivo()), BloqueoDeCopia::Resultado::Tomado); // asked again, still its own
    QCOMPARE(segunda.tomar(base.archivo()), BloqueoDeCopia::Resultado::OtraCopia);
    QVERIFY(!segunda.tomado());
    QVERIFY(QFile::exists(base.archivo() + QStringLiteral(".bloqueo")));
    primera.soltar();
    QCOMPARE(segunda.tomar(base.archivo()), BloqueoDeCopia::Resultado::Tomado);
    {
        BloqueoDeCopia tercera;
        QCOMPARE(tercera.tomar(base.archivo()), BloqueoDeCopia::Resultado::OtraCopia);
    }
    // Ending with its object lets it go.
    {
        BloqueoDeCopia efimera;
        segunda.soltar();
        QCOMPARE(efimera.tomar(base.archivo()), BloqueoDeCopia::Resultado::Tomado);
    }
    QCOMPARE(primera.tomar(base.archivo()), BloqueoDeCopia::Resultado::Tomado);
}

void TstBloqueoDeCopia::otroNombreDelMismoArchivo()
{
    // A program folder reached through a link is the same store.
    BaseDePrueba base;
    QTemporaryDir dir;
    const QString enlace = dir.filePath(QStringLiteral("surcador2.db"));
    QVERIFY(QFile::link(base.archivo(), enlace));
    BloqueoDeCopia primera, segunda;
    QCOMPARE(primera.tomar(base.archivo()), BloqueoDeCopia::Resultado::Tomado);
    QCOMPARE(segunda.tomar(enlace), BloqueoDeCopia::Resultado::OtraCopia);
}

void TstBloqueoDeCopia::copiaMuertaNoDejaElBloqueo()
{
    BaseDePrueba base;
    QProcess otra;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QString::fromLatin1(kVariableOtraCopia), base.archivo());
    otra.setProcessEnvironment(entorno);
    otra.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(otra.waitForStarted());
    QVERIFY(otra.waitForReadyRead(30000));
    QCOMPARE(otra.readLine().trimmed(), QByteArray("tomado"));

    BloqueoDeCopia esta;
    QCOMPARE(esta.tomar(base.archivo()), BloqueoDeCopia::Resultado::OtraCopia);
    // Killed, with no chance to let anything go: the system lets the lock go with it.
    ::kill(pid_t(otra.processId()), SIGKILL);
    QVERIFY(otra.waitForFinished(30000));
    QCOMPARE(esta.tomar(base.archivo()), BloqueoDeCopia::Resultado::Tomado);
    QVERIFY(QFile::exists(BloqueoDeCopia::ArchivoDeBloqueo(base.archivo())));
}

void TstBloqueoDeCopia::carpetaSinEscritura()
{
    // Where the lock file cannot be made the store cannot be changed either:
    // nothing is locked, and the store says why it is read-only.
    CarpetaSinEscritura carpeta(BaseInstalada(), CarpetaSinEscritura::Modo::Carpeta);
    if (carpeta.comoOtroUsuario())
        return;
    BloqueoDeCopia bloqueo;
    QCOMPARE(bloqueo.tomar(carpeta.archivo()), BloqueoDeCopia::Resultado::SinBloqueo);
    QVERIFY(!QFile::exists(BloqueoDeCopia::ArchivoDeBloqueo(carpeta.archivo())));
}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet(kVariableOtraCopia))
        return OtraCopia(qEnvironmentVariable(kVariableOtraCopia));
    QCoreApplication app(argc, argv);
    TstBloqueoDeCopia prueba;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prueba, argc, argv);
}

#include "tst_bloqueodecopia.moc"
