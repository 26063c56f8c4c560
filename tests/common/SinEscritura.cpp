/*
 * Sets up stores and folders that cannot be written, for tests of how the program copes.
 * SoloLecturaEnLaCabecera changes one header byte between closing and reopening the store.
 * CarpetaSinEscritura either takes a folder handed down by a parent process through an environment
 * variable, or builds one under its own temporary root. comoOtroUsuario reruns the current test
 * function in a child that becomes the user "nobody". The child inherits the folder through that
 * same variable, so its constructor takes the inherited branch.
 */
#include "SinEscritura.h"

#include "Fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace {

// The folder a parent prepared, passed to the child that checks in it.
const char *const kVariableCarpeta = "SURCADOR_PRUEBA_CARPETA_SIN_ESCRITURA";
// The child's exit code when it cannot become the other user.
constexpr int kSinCambioDeUsuario = 77;

constexpr QFile::Permissions kLectura = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
constexpr QFile::Permissions kEscritura = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
constexpr QFile::Permissions kPaso = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;

} // namespace

void SoloLecturaEnLaCabecera(BaseDePrueba &base)
{
    // The store and Estado are closed before the byte changes and reopened after, so the new
    // connection reads the changed header.
    base.estado.close();
    base.db.desconectar();
    {
        QFile f(base.archivo());
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.seek(18));
        QVERIFY(f.putChar(3));
    }
    base.db.conectar();
    base.estado.open();
}

CarpetaSinEscritura::CarpetaSinEscritura(const QString &origen, Modo modo) : m_modo(modo)
{
    // In the child, the folder already exists with its permissions set. m_propia stays false, so
    // neither the destructor nor comoOtroUsuario changes or spawns anything, and the checks run
    // right there.
    const QString heredada = qEnvironmentVariable(kVariableCarpeta);
    if (!heredada.isEmpty()) {
        m_carpeta = heredada;
        return;
    }
    m_propia = true;
    // Every user must reach the folder; the copy of the test program the
    // child runs lies beside it.
    QFile::setPermissions(m_raiz.path(), kLectura | kPaso | QFile::WriteOwner);
    // "inicio" becomes the child's HOME and is writable by every user, while "programa" holds the
    // store.
    QDir(m_raiz.path()).mkdir(QStringLiteral("programa"));
    QDir(m_raiz.path()).mkdir(QStringLiteral("inicio"));
    QFile::setPermissions(m_raiz.filePath(QStringLiteral("inicio")), kLectura | kEscritura | kPaso);
    m_carpeta = m_raiz.filePath(QStringLiteral("programa")) + QLatin1Char('/');
    QFile::copy(origen, archivo());
    // Carpeta leaves the file writable but the folder only readable and enterable, so nothing new
    // can be made beside the file. Archivo keeps the folder writable and makes the file alone
    // read-only.
    if (modo == Modo::Carpeta) {
        QFile::setPermissions(archivo(), kLectura | kEscritura);
        QFile::setPermissions(m_carpeta, kLectura | kPaso);
    } else {
        QFile::setPermissions(archivo(), kLectura);
        QFile::setPermissions(m_carpeta, kLectura | kEscritura | kPaso);
    }
}

CarpetaSinEscritura::~CarpetaSinEscritura()
{
    if (!m_propia)
        return;
    // The owner's write bit comes back on both, so the temporary root can delete them.
    QFile::setPermissions(m_carpeta, kLectura | kPaso | QFile::WriteOwner);
    QFile::setPermissions(archivo(), kLectura | QFile::WriteOwner);
}

bool CarpetaSinEscritura::comoOtroUsuario()
{
    // False means the checks run in this process. That is the case for a non-root user, whom the
    // permissions already bind, and for a child, which must not spawn again.
    if (geteuid() != 0 || !m_propia)
        return false;
    const passwd *usuario = getpwnam("nobody");
    if (!usuario) {
        // True after a skip or a failure too, so the caller returns without checking.
        QTest::qSkip("No existe el usuario \"nobody\" con el que probar.", __FILE__, __LINE__);
        return true;
    }
    const uid_t uid = usuario->pw_uid;
    const gid_t gid = usuario->pw_gid;

    const QString programa = m_raiz.filePath(QStringLiteral("prueba"));
    if (!QFile::copy(QCoreApplication::applicationFilePath(), programa)) {
        QTest::qFail("No se pudo copiar el programa de la prueba.", __FILE__, __LINE__);
        return true;
    }
    QFile::setPermissions(programa, kLectura | kPaso);

    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QString::fromLatin1(kVariableCarpeta), m_carpeta);
    entorno.insert(QStringLiteral("HOME"), m_raiz.filePath(QStringLiteral("inicio")));
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    entorno.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    // The child checks behaviour; its leaks are the parent's to find, and the
    // parent's suppressions file may lie where the other user cannot read it.
    entorno.remove(QStringLiteral("LSAN_OPTIONS"));
    entorno.insert(QStringLiteral("ASAN_OPTIONS"),
        entorno.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));

    // The child's only argument is the function name, plus ":tag" when a data row is current (for
    // example "restaurar:agregando"). QtTest then runs just that function and row.
    QString funcion = QString::fromLatin1(QTest::currentTestFunction());
    if (QTest::currentDataTag() && *QTest::currentDataTag())
        funcion += QLatin1Char(':') + QString::fromUtf8(QTest::currentDataTag());

    QProcess hijo;
    hijo.setProcessEnvironment(entorno);
    hijo.setWorkingDirectory(m_raiz.path());
    hijo.setProcessChannelMode(QProcess::MergedChannels);
    // This runs in the child before exec. Supplementary groups are dropped first, then the group,
    // then the user, because after setuid the group can no longer be changed. Any failure exits
    // with 77, which the parent reads as a skip.
    hijo.setChildProcessModifier([uid, gid] {
        if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
            _exit(kSinCambioDeUsuario);
    });
    hijo.start(programa, { funcion });
    if (!hijo.waitForStarted()) {
        // A temporary folder the other user cannot reach, or where nothing may run.
        QTest::qSkip(
            qPrintable(QStringLiteral("No se puede correr la prueba como otro usuario: %1").arg(hijo.errorString())),
            __FILE__, __LINE__);
        return true;
    }
    // The child gets four minutes at most. A child that hangs is killed and reaped before the
    // failure is reported.
    if (!hijo.waitForFinished(240000)) {
        hijo.kill();
        hijo.waitForFinished();
        QTest::qFail("La prueba como otro usuario no terminó.", __FILE__, __LINE__);
        return true;
    }
    const QByteArray salida = hijo.readAll();
    if (hijo.exitStatus() == QProcess::NormalExit && hijo.exitCode() == kSinCambioDeUsuario) {
        QTest::qSkip("No se puede correr la prueba como otro usuario.", __FILE__, __LINE__);
        return true;
    }
    // A crash or any other non-zero exit fails the test and includes the child's merged output.
    if (hijo.exitStatus() != QProcess::NormalExit || hijo.exitCode() != 0)
        QTest::qFail(qPrintable(QStringLiteral("Como \"nobody\":\n") + QString::fromUtf8(salida)), __FILE__, __LINE__);
    return true;
}
