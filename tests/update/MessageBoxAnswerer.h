#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

// Answers the next message box the code under test opens: remembers what it showed
// and clicks the chosen button. Arm it before the call that opens the box.
class MessageBoxAnswerer {
public:
    explicit MessageBoxAnswerer(QMessageBox::StandardButton answer) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            timer_.stop();
            seen_ = true;
            icon_ = box->icon();
            caption_ = box->windowTitle();
            text_ = box->text();
            buttons_ = box->standardButtons();
            if (QAbstractButton* button = box->button(answer))
                button->click();
            else
                box->reject();
        });
        timer_.start();
    }

    bool seen() const { return seen_; }
    QMessageBox::Icon icon() const { return icon_; }
    QString caption() const { return caption_; }
    QString text() const { return text_; }
    QMessageBox::StandardButtons buttons() const { return buttons_; }

private:
    QTimer timer_;
    bool seen_ = false;
    QMessageBox::Icon icon_ = QMessageBox::NoIcon;
    QString caption_;
    QString text_;
    QMessageBox::StandardButtons buttons_;
};
