#pragma once

namespace ui {

// After a click that closed its window: the rest of that click's sequence,
// the second press of a double click and its release, would land in the
// window that was below and act there unseen. This drops them; a new press,
// or one double-click interval, ends the watch.
void DescartarRestoDelClic();

} // namespace ui
