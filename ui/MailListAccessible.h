#pragma once

// What screen readers get of the mail list: the list as one item per mail
// row (the row read as the model says, with its mark as the checked state),
// and the column header as its columns, each a column header cell with its
// sort direction that can be pressed to sort. Installed once per program.
void installMailListAccessibility();
