// Views given up by controls that were hidden, kept per kind of control and per widget that holds
// them, to be taken by the next control of that kind that is shown there. A view in the pool is
// hidden, belongs to no control and shows nothing of its last owner. The pool keeps a bounded number
// of views per kind and host; views beyond that are destroyed, and views whose host goes away go
// with it.
#pragma once

#include <QString>

class QWidget;

namespace platform::view_pool {

// Most views kept per kind and host.
constexpr int kMaxPerHost = 96;

// A view of that kind under host, or null when the pool has none.
QWidget* Take(const QString& kind, QWidget* host);
// Takes a hidden, emptied view into the pool of its kind under its parent widget.
void Give(const QString& kind, QWidget* view);
// The number of views of a kind waiting in the pool (under every host).
int Count(const QString& kind);

} // namespace platform::view_pool
