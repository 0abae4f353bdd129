#pragma once

// The two controls the program's window is made of: the image control that
// shows a bitmap and takes mouse presses, and the edit with a caption.

#include "Controls.h"
#include "Graphics.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>

class TEditCaption;
class TWaylandFramePacing;
class TX11FlushPacing;

// Shows its bitmap unscaled at its top-left corner, one bitmap pixel to one
// screen pixel, also on dense screens: the bitmap and the press positions are
// in device pixels. Where there is no bitmap, or the control reaches beyond
// it, the window's background shows.
class TImage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(TAlign Align READ Align WRITE setAlign)

public:
    // alClient: the control always covers its parent's whole client area.
    enum TAlign { alNone, alClient };
    Q_ENUM(TAlign)

    explicit TImage(QWidget* Parent = nullptr);
    ~TImage() override;

    TAlign Align() const { return FAlign; }
    void setAlign(TAlign Align);

    // The canvas of the bitmap. Its first use creates the bitmap, white and
    // exactly as large as the control is then; it keeps that size for good.
    TCanvas* Canvas();
    // The bitmap, or null before the canvas was first used.
    const QImage* Bitmap() const { return FBitmap.get(); }

    TMouseEvent OnMouseDown;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void MouseDown(QMouseEvent* Event, TShiftState Extra);
    void Changed(const QRect& DeviceRect);

    TAlign FAlign = alNone;
    // How changes are repainted, children of the control: paced by the
    // X server where Qt runs on X11, else as qt/WaylandFramePacing.h says.
    TX11FlushPacing* FX11Repaints;
    TWaylandFramePacing* FRepaints;
    std::unique_ptr<QImage> FBitmap;
    std::unique_ptr<TCanvas> FCanvas;
    // The device pixel ratio the last paint event mapped the bitmap with:
    // asking the widget walks to its screen, at about a tenth of a
    // microsecond for each change. It changes only with the screen, and
    // Qt then repaints the whole window, whose paint event takes the new
    // ratio before any change is mapped with it again.
    qreal FRatio = 1;
};

// A single-line edit with its caption in a label of its own, on the same
// parent, LabelSpacing pixels above the edit's left edge (see EditCaption.h).
// Any text may be typed, of any length. Its text is selected when the focus
// enters it as its window first shows or from the keyboard, so that what is
// typed replaces it; not on a click, nor when the focus only comes back
// with its window after a box or another window was in front.
// With a text longer than LongText the caret is steady, and an edit that
// leaves the text that long is not kept for undo (see qt/LongTextField.h).
class TLabeledEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString caption READ Caption WRITE setCaption)

public:
    static constexpr int LabelSpacing = 3;
    static constexpr qsizetype LongText = 10000;

    explicit TLabeledEdit(QWidget* Parent = nullptr);
    ~TLabeledEdit() override;

    // The caption's label; null while the edit has no parent.
    QLabel* EditLabel() const;
    QString Caption() const;
    void setCaption(const QString& Caption);
    // The text as UTF-8 (text() is Qt's own, a QString).
    std::string Utf8Text() const { return text().toStdString(); }

protected:
    bool event(QEvent* Event) override;

private:
    std::unique_ptr<TEditCaption> FCaption;
    // Lost the focus only because its window did.
    bool FStaysFocused = false;
};
