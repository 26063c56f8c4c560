#pragma once

namespace ui {

// The rest of a burst of clicks that opened or closed a window.
//
// A user who clicks two, three or more times in quick succession aims every
// press at what lay under the pointer when the burst began. When a window
// opens or closes during the burst (a button that opens a dialog, a map that
// closes on a click, a message box's button), the later presses would land,
// unseen, on the window that appeared or on the one that was below it. So,
// from the moment a window opens or closes, every later press of that burst,
// with its release and the double click the platform makes of it, reaches no
// widget. A burst is a run of presses each within the double-click interval of
// the one before, however many; the first press after a longer pause is the
// user's own again. Menus, drop-down lists and tool tips do not count as
// windows here: they belong to the click that opened them.
//
// One filter on the application, installed at start-up; installing it again
// does nothing.
void VigilarRestoDelClic();

// The click being delivered, whose press moved the focus out of a field that
// then refused what it held, reaches no widget: neither its press, nor its
// release, nor a double click made of it. What was clicked ("Exportar Excel",
// "Aceptar") must not act while the field holds what it refused. Called while
// the focus leaves for a mouse press; a press that never comes (the focus
// moved by the wheel) leaves nothing behind.
void DescartarClicEnCurso();

} // namespace ui
