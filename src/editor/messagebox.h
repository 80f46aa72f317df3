#pragma once

#include <QMessageBox>

// A modal message box with one OK button. The text is shown as plain text: it
// may quote a map file or a file name, and markup in it must not be read as
// rich text (which could make the box load an image named in the file).
// A line longer than a box can show is shown with its middle left out.
//
// A box wraps its long lines to a width of its own; with LongLines::Whole it
// is made wide enough to show each line whole instead, for a text of the
// program's own whose lines must not break, such as one that ends with a web
// address.
enum class LongLines { Wrapped, Whole };
void ShowMessageBox(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                    LongLines lines = LongLines::Wrapped);
