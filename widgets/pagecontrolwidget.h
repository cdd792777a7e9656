#pragma once

class QTabWidget;
class QWidget;

// Page changes of the page controls (the QTabWidgets pc…) made by the program rather than by the user. Only the
// user's own change clicks: a page the program brings to the front keeps the sound that came with it (the soldier
// view's kit sound, a detail view's shot or engine).

/// Makes `page` the current page of every tab widget that holds it, nested ones included, as a change of the
/// program's. False when no tab widget holds it.
bool BringPageToFront(QWidget *page);

/// Whether the current page of `pages` is being changed by BringPageToFront; a currentChanged handler asks it
/// before it plays the page-change click.
bool IsProgramPageChange(const QTabWidget *pages);
