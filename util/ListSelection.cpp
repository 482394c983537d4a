/*
 * Finds the highest selected row by searching upwards from the last one, looking only at rows
 * directly under the view's root index.
 */
#include "util/ListSelection.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

int lastSelectedIndex(const QAbstractItemView* list) {
    if (!list || !list->model() || !list->selectionModel())
        return -1;
    const QAbstractItemModel* model = list->model();
    const QModelIndex root = list->rootIndex();
    for (int row = model->rowCount(root) - 1; row >= 0; --row) {
        if (list->selectionModel()->isRowSelected(row, root))
            return row;
        // isRowSelected wants the whole row; this also accepts a selected first column alone.
        if (list->selectionModel()->isSelected(model->index(row, 0, root)))
            return row;
    }
    return -1;
}
