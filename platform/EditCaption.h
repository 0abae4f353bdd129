#pragma once

// The caption of a labelled edit: a label of its own on the edit's parent,
// Spacing pixels above the edit's left edge, that follows the edit. It sizes
// itself to its text, moves with the edit, goes along to a new parent, and is
// shown and hidden with the edit itself, not with the window. It lets what
// lies under it show, unless its text would not stand out from white (a
// light text, as in a dark colour scheme): then it has the window's
// background. The label is the edit's buddy.

#include <QObject>
#include <QPointer>

class QEvent;
class QLabel;
class QLineEdit;
class QString;
class QWidget;

class TEditCaption : public QObject {
public:
    // Follows Edit, from now on; the label is made once the edit has a parent.
    TEditCaption(QLineEdit& Edit, int Spacing);
    ~TEditCaption() override;

    // Null while the edit has no parent.
    QLabel* Label() const { return FLabel; }
    QString Text() const;
    void SetText(const QString& Text);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void MakeLabel(QWidget* Parent);
    // Sizes the label to its text and places it above the edit.
    void Fit();
    void Place();
    // Puts the window's background behind the caption where its text would
    // not stand out from a white paper.
    void FitBackground();

    QLineEdit& FEdit;
    const int FSpacing;
    QPointer<QLabel> FLabel;
};
