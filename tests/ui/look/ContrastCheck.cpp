/*
 * Looks through a window for colours that are too close to each other and returns one line of text
 * per fault, so an empty list means none was found. UnreadableTexts() works from palettes and
 * document formats: TextsOf() pairs each text with its ink and ground, and Note() reports the
 * pairs of low contrast. FaintControls() works from a picture of the window instead, because a
 * style draws edges in colours that the palette does not tell. Both pass over widgets that are
 * hidden, disabled or in another window.
 */
#include "ContrastCheck.h"

#include "app/WindowLook.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>

namespace {

// Lowest ratio for text; exactly 4.5 still passes, 4.49 is reported.
constexpr double kLeast = 4.5;
// Lower bar for the outline or filling of a control, which need only be made out, not read.
constexpr double kLeastForAnEdge = 3.0;

// The colour behind a see-through widget: that of the nearest widget up the chain that
// fills its background (a window always does).
QColor GroundOf(const QWidget* widget) {
    // A widget without a parent counts as a window, so the climb ends there at the latest; white
    // is left for a null widget. The colour comes from the palette of the widget that fills, not
    // from the one asked about.
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (w->autoFillBackground() || w->isWindow()) return w->palette().color(w->backgroundRole());
    }
    return Qt::white;
}

// `what` serves only to name the text in a fault; the ratio comes from the two colours.
struct Text {
    QString what;
    QColor ink;
    QColor ground;
};

void Note(QStringList* faults, const QWidget* widget, const Text& text) {
    const double ratio = ContrastRatio(text.ink, text.ground);
    if (ratio >= kLeast) return;
    faults->append(QStringLiteral("%1 %2 \"%3\": %4 on %5 = %6:1")
                       .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(),
                            text.what.left(40), text.ink.name(), text.ground.name())
                       .arg(ratio, 0, 'f', 2));
}

// The pieces of a rich-text document with the colours they are drawn in.
QList<Text> DocumentTexts(const QTextBrowser* browser) {
    QList<Text> texts;
    // The text is painted on the viewport, whose palette can differ from that of the browser
    // around it.
    const QPalette& palette = browser->viewport()->palette();
    QTextDocument* document = browser->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto piece = block.begin(); !piece.atEnd(); ++piece) {
            const QTextFragment fragment = piece.fragment();
            // Blank pieces show no ink, so their colours do not matter.
            if (!fragment.isValid() || fragment.text().trimmed().isEmpty()) continue;
            const QTextCharFormat format = fragment.charFormat();
            QColor ink = format.foreground().style() != Qt::NoBrush ? format.foreground().color()
                                                                    : palette.color(QPalette::Text);
            // The ground is settled from the outermost layer inwards, each later one overriding
            // the earlier: page, frame, table cell, paragraph, then the characters' own
            // background. A yellow marker in a grey cell is thus measured on yellow. Changing the
            // order of these steps would measure against a covered colour.
            QColor ground = palette.color(QPalette::Base);
            QTextCursor cursor(document);
            cursor.setPosition(fragment.position());
            // Climbs from the innermost frame and stops at the first with a background, as that
            // one covers those around it. A table is a frame too, so its own background is found
            // here.
            for (QTextFrame* frame = cursor.currentFrame(); frame != nullptr; frame = frame->parentFrame()) {
                if (frame->frameFormat().background().style() != Qt::NoBrush) {
                    ground = frame->frameFormat().background().color();
                    break;
                }
            }
            if (QTextTable* table = cursor.currentTable()) {
                const QTextCharFormat cell = table->cellAt(cursor).format();
                if (cell.background().style() != Qt::NoBrush) ground = cell.background().color();
            }
            if (block.blockFormat().background().style() != Qt::NoBrush)
                ground = block.blockFormat().background().color();
            if (format.background().style() != Qt::NoBrush) ground = format.background().color();
            texts.append({fragment.text(), ink, ground});
        }
    }
    return texts;
}

// Gives one entry per text and colour pair, or none for a kind of widget not listed. Those that
// show their parent through, such as labels and check boxes, take GroundOf(); those with a surface
// of their own take Button or Base from the palette.
QList<Text> TextsOf(const QWidget* widget) {
    const QPalette& p = widget->palette();
    if (const auto* browser = qobject_cast<const QTextBrowser*>(widget)) return DocumentTexts(browser);
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        if (label->text().trimmed().isEmpty()) return {};
        QList<Text> texts = {{label->text(), p.color(label->foregroundRole()), GroundOf(label)}};
        // A link in a label is drawn in the palette's link colour.
        if (label->textFormat() != Qt::PlainText && label->text().contains(QLatin1String("<a ")))
            texts.append({label->text(), p.color(QPalette::Link), GroundOf(label)});
        return texts;
    }
    if (qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget)) {
        // Check boxes and option buttons share this base class, and the test above has made sure
        // of the type, so a static cast will do.
        const auto* button = static_cast<const QAbstractButton*>(widget);
        return {{button->text(), p.color(QPalette::WindowText), GroundOf(button)}};
    }
    if (const auto* button = qobject_cast<const QPushButton*>(widget))
        return {{button->text(), p.color(QPalette::ButtonText), p.color(QPalette::Button)}};
    if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
        if (group->title().isEmpty()) return {};
        return {{group->title(), p.color(QPalette::WindowText), GroundOf(group)}};
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
        if (combo->isEditable()) return {}; // its line edit is checked on its own
        return {{combo->currentText(), p.color(QPalette::ButtonText), p.color(QPalette::Button)}};
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return {{edit->text(), p.color(QPalette::Text), p.color(QPalette::Base)}};
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(widget))
        return {{edit->toPlainText(), edit->viewport()->palette().color(QPalette::Text),
                 edit->viewport()->palette().color(QPalette::Base)}};
    if (const auto* view = qobject_cast<const QAbstractItemView*>(widget)) {
        // The first cell stands for the whole view, in the view's own palette colours. Without a
        // model or rows there is no cell to ask for.
        if (view->model() == nullptr || view->model()->rowCount(view->rootIndex()) == 0) return {};
        return {{view->model()->index(0, 0, view->rootIndex()).data().toString(), p.color(QPalette::Text),
                 p.color(QPalette::Base)}};
    }
    if (const auto* bar = qobject_cast<const QMenuBar*>(widget)) {
        QList<Text> titles;
        for (const QAction* action : bar->actions()) {
            if (action->isVisible())
                titles.append({action->text(), p.color(QPalette::ButtonText), p.color(QPalette::Window)});
        }
        return titles;
    }
    return {};
}

// The commonest colour of `picture` on the outline of `rect`.
QColor Commonest(const QImage& picture, const QRect& rect) {
    QHash<QRgb, int> counts;
    // Clipped because pixel() needs a place inside the picture. The outline is still judged by the
    // unclipped `rect`, so a side beyond the picture adds nothing, and the picture's border is not
    // taken for it.
    const QRect within = rect.intersected(picture.rect());
    for (int y = within.top(); y <= within.bottom(); ++y) {
        for (int x = within.left(); x <= within.right(); ++x) {
            const bool onOutline = x == rect.left() || x == rect.right() || y == rect.top() || y == rect.bottom();
            if (onOutline) ++counts[picture.pixel(x, y)];
        }
    }
    // If no pixel was counted, as for a rectangle wholly outside the picture, the result is black.
    QRgb commonest = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        // On a tie the colour met first stays, and the order of a QHash is not fixed.
        if (it.value() > most) {
            commonest = it.key();
            most = it.value();
        }
    }
    return QColor(commonest);
}

// Where on `widget` the style draws the control whose edge is measured, in its own
// coordinates; empty for a widget that is no such control.
QRect ControlRect(const QWidget* widget) {
    const bool isCheck = qobject_cast<const QCheckBox*>(widget) != nullptr;
    if (isCheck || qobject_cast<const QRadioButton*>(widget) != nullptr) {
        // Only the little square or circle is measured, not the caption beside it, and the style
        // alone knows where it sits.
        QStyleOptionButton option;
        option.initFrom(widget);
        return widget->style()->subElementRect(isCheck ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator,
                                               &option, widget);
    }
    // A table's header is part of the table's box; a scroll area without a frame is a
    // window's room to scroll, not a box.
    if (const auto* area = qobject_cast<const QAbstractScrollArea*>(widget)) {
        if (qobject_cast<const QHeaderView*>(area) != nullptr || area->frameShape() == QFrame::NoFrame) return {};
        return area->rect();
    }
    if (qobject_cast<const QComboBox*>(widget) != nullptr) return widget->rect();
    // The line edit inside an editable combo box has no edge of its own to judge; the combo box is
    // measured as a whole.
    if (qobject_cast<const QLineEdit*>(widget) != nullptr &&
        qobject_cast<const QComboBox*>(widget->parentWidget()) == nullptr)
        return widget->rect();
    return {};
}

} // namespace

QStringList FaintControls(QWidget* window) {
    QStringList faults;
    const QImage picture = window->grab().toImage();
    // The picture has more pixels than the window has units on a dense screen; at a ratio of 2, a
    // box at 10,20 of 16 by 16 lies at 20,40 and is 32 by 32.
    const double scale = picture.devicePixelRatio();
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        // findChildren() also returns dialogs that belong to the window and their contents, which
        // are not in its picture.
        if (!widget->isVisibleTo(window) || widget->window() != window || !widget->isEnabled()) continue;
        const QRect control = ControlRect(widget);
        // On the palette's own window ground the desktop's palette and style decide.
        if (control.isEmpty() || GroundOf(widget) == QApplication::palette().color(QPalette::Window)) continue;
        const QRect place(widget->mapTo(window, control.topLeft()) * scale, control.size() * scale);
        // Two picture pixels outside the control, so the ring shows what surrounds it. Taking the
        // commonest colour keeps a neighbour or a rounded corner from deciding.
        const QColor ground = Commonest(picture, place.adjusted(-2, -2, 2, 2));
        const QColor edge = Commonest(picture, place);
        // Just inside the outline: a check mark or an option's dot lies further in.
        const QColor fill = Commonest(picture, place.adjusted(2, 2, -2, -2));
        // One of the two is enough to make a control visible: a white field with a faint line
        // passes on a dark ground through its filling, an unfilled box through its line.
        const double ratio = std::max(ContrastRatio(edge, ground), ContrastRatio(fill, ground));
        if (ratio >= kLeastForAnEdge) continue;
        faults.append(QStringLiteral("%1 %2: edge %3, fill %4 on %5 = %6:1")
                          .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(),
                               edge.name(), fill.name(), ground.name())
                          .arg(ratio, 0, 'f', 2));
    }
    return faults;
}

QStringList UnreadableTexts(QWidget* window) {
    QStringList faults;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    // findChildren() leaves out the window itself, which may be a text widget too.
    widgets.prepend(window);
    for (const QWidget* widget : std::as_const(widgets)) {
        // A disabled control's greyed text is meant to recede.
        if (!widget->isVisibleTo(window) || widget->window() != window || !widget->isEnabled()) continue;
        // TextsOf() can return several pairs, so one widget may add several faults, such as a
        // label whose text and link are both too faint.
        for (const Text& text : TextsOf(widget)) Note(&faults, widget, text);
    }
    return faults;
}
