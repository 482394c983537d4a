#pragma once
// What Qt's own accessibility leaves out, put right for every window of the
// program: a tab bar's current tab is "selected" (Qt says only "focused"),
// and a top-level plain widget such as the wizard is a window, not a filler.
// Called by each window that needs it; the first call installs it.
void installAccessibility();
