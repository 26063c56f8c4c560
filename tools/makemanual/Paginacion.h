#pragma once

#include <QtGlobal>

class QTextDocument;

// Breaks the pages of the manual as a careful typesetter would: by moving
// whole blocks to the next page until no heading, and no paragraph that leads
// in to a list, a table or a picture, stands alone at the foot of a page, no
// table that fits on a page is cut in two, no paragraph leaves a line or two
// of its own on another page, and no page where the text runs out holds only
// a few lines. The document is laid out on pages of the given
// height.
void Paginar(QTextDocument &doc, qreal altoPagina);
