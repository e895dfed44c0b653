#include "trawlix/SearchCommand.h"

#include "ui/search/SearchRun.h"
#include "ui/main/FileList.h"
#include "ui/main/frmMain.h"
#include "ui/viewer/ShowLastSearchResults.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>

namespace {

// A box counts as ticked only when fully checked.
bool Ticked(const QCheckBox* box)
{
    return box->checkState() == Qt::Checked;
}

SearchHost HostOf(frmMain* window)
{
    SearchHost host;
    host.window = window;
    host.readInput = [window] {
        SearchInput input;
        input.termsText = window->SearchTermsText();
        input.searchSubFolders = Ticked(window->chkSearchSubFolders());
        input.caseSensitive = Ticked(window->chkCaseSensitive());
        input.showFoundText = Ticked(window->chkShowFoundText());
        return input;
    };
    host.refreshFileList = [window] {
        window->RefreshFileList();
        return SearchFolder{window->File1()->folder(), window->File1()->pattern()};
    };
    host.viewLastSearchResults = [window] { viewer::ShowLastSearchResults(window); };
    return host;
}

} // namespace

SearchRun* AddSearchCommand(frmMain* window)
{
    auto* run = new SearchRun(HostOf(window), window);
    QObject::connect(window, &frmMain::searchRequested, run, &SearchRun::Search);

    auto* entry = new QAction(QStringLiteral("&Search"), window->fileMenu());
    entry->setObjectName(QStringLiteral("MenuFileSearch"));
    entry->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    QObject::connect(entry, &QAction::triggered, window->btnSearch(), &QAbstractButton::click);
    window->fileMenu()->insertAction(window->MenuFileSeparator(), entry);
    return run;
}
