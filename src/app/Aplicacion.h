#pragma once

#include <QApplication>

// The application object, with the default error handler: an error that
// escapes an event handler is shown to the user, captioned with the
// application's title, and the program goes on.
class Aplicacion : public QApplication {
public:
    Aplicacion(int &argc, char **argv);
    bool notify(QObject *receptor, QEvent *evento) override;

    // The text shown for an error: a full stop is added unless the text already
    // ends in one or in a character that sorts before it.
    static QString TextoDeError(const QString &texto);
    static void MostrarError(const QString &texto);

    // Whether Qt's own texts (standard buttons, file dialogs, edit menus) are
    // in Spanish: their translation was found and installed.
    static bool TextosDeQtEnEspaniol();
};
