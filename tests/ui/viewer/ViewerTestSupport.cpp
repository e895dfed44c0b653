/*
 * Gives viewer tests surroundings of their own and answers the modal dialogs that the tested code
 * opens. Such a dialog holds up its caller until it closes, so a test arms the answer first:
 * WhenModal() starts a timer that keeps ticking inside the dialog's event loop and runs the
 * callback once. What the test gets back is a shared pointer, and letting go of it disarms the
 * answer. ViewerSandbox works on the process environment and on `globals`, which the whole test
 * program shares.
 */
#include "ViewerTestSupport.h"

#include "app/Globals.h"
#include "app/ResultsInView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

// Polls for the next modal widget of type T while `alive` lasts; dialogs run their
// own event loop, so the answer has to come from a timer.
template <class T>
void WhenModal(std::weak_ptr<void> alive, std::function<void(T*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, alive, act] {
        // The timer holds just a weak pointer, so it does not itself keep the answer armed. It has
        // no parent and must delete itself on both ways out.
        if (alive.expired()) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        if (auto* widget = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // Stopped before the callback runs, because that may start another event loop, where a
            // further tick would answer a second time.
            timer->stop();
            timer->deleteLater();
            act(widget);
        }
    });
    timer->start();
}

} // namespace

// PATH is remembered so that a test may change it; the destructor puts it back.
ViewerSandbox::ViewerSandbox() : m_oldPath(qgetenv("PATH")) {
    qputenv("HOME", QFile::encodeName(m_dir.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("share"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
    QDir(m_dir.path()).mkpath(QStringLiteral("data"));
    // The closing slash is needed, as file names are joined to this folder by plain concatenation
    // here and in DataPath().
    globals.gblDataPath = m_dir.filePath(QStringLiteral("data")) + u'/';
    globals.gblIniFile = globals.gblDataPath + QStringLiteral("trawlix.ini");
    ViewResults(globals.gblDataPath + QStringLiteral("found.txt"));
    globals.gblOpenWith = QStringLiteral("gedit");
    globals.gblUseFileAssociations = false;
}

ViewerSandbox::~ViewerSandbox() {
    qputenv("PATH", m_oldPath);
}

QString ViewerSandbox::DataPath(const QString& name) const {
    return globals.gblDataPath + name;
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
    }
}

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives the same empty result as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::shared_ptr<SeenMessageBox> AnswerNextMessageBox(QMessageBox::StandardButton button, std::function<void()> then) {
    auto seen = std::make_shared<SeenMessageBox>();
    std::weak_ptr<SeenMessageBox> record = seen;
    WhenModal<QMessageBox>(seen, [record, button, then](QMessageBox* box) {
        // Holds the record until the callback ends, even if `then` makes the test drop its own
        // pointer.
        const auto seen = record.lock();
        seen->shown = true;
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->icon = box->icon();
        seen->buttons = box->standardButtons();
        seen->defaultButton = box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton;
        // Buttons of the box's own making stand for the standard buttons of their names.
        const auto standardNamed = [](const QAbstractButton* own) {
            // Takes out the mnemonic mark, so "&Abort" matches "Abort".
            const QString name = QString(own->text()).remove(QLatin1Char('&'));
            for (const auto& [standard, text] :
                 {std::pair{QMessageBox::Abort, "Abort"}, std::pair{QMessageBox::Retry, "Retry"},
                  std::pair{QMessageBox::Ignore, "Ignore"}})
                if (name == QLatin1String(text)) return standard;
            return QMessageBox::NoButton;
        };
        QList<QAbstractButton*> own;
        for (QAbstractButton* candidate : box->buttons())
            if (box->standardButton(candidate) == QMessageBox::NoButton) own.append(candidate);
        // Sorted by place on the screen, since buttons() does not promise the order in which they
        // are seen.
        std::sort(own.begin(), own.end(),
                  [](auto* a, auto* b) { return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x(); });
        QAbstractButton* ownAnswer = nullptr;
        for (QAbstractButton* candidate : own) {
            seen->ownButtons.append(candidate->text());
            if (standardNamed(candidate) == button) ownAnswer = candidate;
        }
        // For such a button the assignment above gave NoButton, so its name decides instead.
        if (box->defaultButton() && box->standardButton(box->defaultButton()) == QMessageBox::NoButton)
            seen->defaultButton = standardNamed(box->defaultButton());
        if (then) {
            then();
        }
        // A button of the box's own comes before a standard one. With neither present the box is
        // rejected, so that its event loop ends and the test does not hang.
        if (ownAnswer != nullptr) {
            ownAnswer->click();
        } else if (QAbstractButton* answer = box->button(button)) {
            answer->click();
        } else {
            box->reject();
        }
    });
    return seen;
}

std::shared_ptr<void> AnswerNextFileDialog(std::function<void(QFileDialog*)> answer) {
    // The number is never read; only the pointer's lifetime counts.
    auto token = std::make_shared<int>(0);
    WhenModal<QFileDialog>(token, std::move(answer));
    return token;
}

void ChooseFile(QFileDialog* dialog, const QString& path) {
    if (path.isEmpty()) {
        dialog->reject();
        return;
    }
    // selectFile() leaves the name box alone while it has the focus, so the name is
    // typed into the box the way a user would.
    const QFileInfo chosen(path);
    dialog->setDirectory(chosen.absolutePath());
    // "fileNameEdit" is the name box of Qt's own dialog; where it is not found, selectFile() has
    // to do.
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        name->setText(chosen.fileName());
    } else {
        dialog->selectFile(path);
    }
    // accept() is protected in QFileDialog but public in QDialog. Being virtual, the call still
    // runs the file dialog's own version.
    static_cast<QDialog*>(dialog)->accept();
}

std::shared_ptr<void> ChooseInNextFileDialog(const QString& path) {
    // The path is captured by value, as the dialog opens after this function has returned.
    return AnswerNextFileDialog([path](QFileDialog* dialog) { ChooseFile(dialog, path); });
}
