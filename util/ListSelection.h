#pragma once

class QAbstractItemView;

// The highest selected row of a list, or -1 when nothing is selected.
int lastSelectedIndex(const QAbstractItemView* list);
