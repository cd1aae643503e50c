// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Ostrivane developers
// Real printing: a private CUPS server in a temporary folder, listening on a
// socket there, with one raw queue; the sheet goes to it through QPrinter by
// the queue's name as the print dialog would send it, and the document the
// server received is read back with pdftotext.
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <memory>

#include <QApplication>
#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include "program_run.h"
#include "quote/quote_request.h"
#include "quote/quote_sheet.h"
#include "result_cells.h"

namespace {

// The one queue's name, given to lpadmin when the queue is made and to QPrinter when a test
// prints, so both sides refer to the same printer.
const QString queue = "ostrivane_test";

// cupsd in the foreground with everything it keeps inside one folder. Its
// filters run as lp, which is why the folder belongs to lp's group; it stops
// by its process id when this goes, or with the test process if that dies.
class private_cups {
  public:
    // terminate sends SIGTERM and waits up to 10 s; only if cupsd is still running after that is
    // it killed and waited for again.
    ~private_cups() {
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            if (!server_.waitForFinished(10'000)) {
                server_.kill();
                server_.waitForFinished();
            }
        }
    }

    // Empty when the server runs with the queue; otherwise why not.
    QString start() {
        // Each failure returns a reason instead of asserting, because SetUpTestSuite only stores
        // the result and every test's SetUp reports it.
        if (!folder_.isValid()) {
            return "no temporary folder";
        }
        const group* lp = getgrnam("lp");
        if (lp == nullptr) {
            return "no group lp";
        }
        // The empty name is the folder itself, which becomes the ServerRoot. chown with uid -1
        // keeps the owner and changes only the group, and 0770 gives that group full access; this
        // fails when the user may not give files to lp.
        for (const char* sub : {"", "spool", "cache", "state", "tmp", "log"}) {
            const QString path = folder_.filePath(sub);
            QDir().mkpath(path);
            if (chown(QFile::encodeName(path).constData(), static_cast<uid_t>(-1), lp->gr_gid) !=
                    0 ||
                chmod(QFile::encodeName(path).constData(), 0770) != 0) {
                return "cannot hand " + path + " to group lp";
            }
        }
        // cupsd listens on the socket path only, with no browsing, no web interface and no
        // authentication. PreserveJobFiles keeps each job's document in the spool after the job
        // completes, and printed() reads it from there.
        write("cupsd.conf", QString("Listen %1\n"
                                    "Browsing No\n"
                                    "WebInterface No\n"
                                    "DefaultAuthType None\n"
                                    "PreserveJobFiles Yes\n"
                                    "LogLevel info\n"
                                    "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                    "<Location /admin>\n  Order allow,deny\n  Allow all\n"
                                    "</Location>\n"
                                    "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                    "  </Limit>\n</Policy>\n")
                                .arg(socket()));
        write("cups-files.conf", QString("ServerRoot %1\n"
                                         "RequestRoot %1/spool\n"
                                         "CacheDir %1/cache\n"
                                         "StateDir %1/state\n"
                                         "TempDir %1/tmp\n"
                                         "AccessLog %1/log/access_log\n"
                                         "ErrorLog %1/log/error_log\n"
                                         "PageLog %1/log/page_log\n"
                                         "User lp\n"
                                         "Group lp\n"
                                         "FileDevice Yes\n")
                                     .arg(folder_.path()));

        // cupsd's own output appears in the test's output instead of being buffered.
        server_.setProcessChannelMode(QProcess::ForwardedChannels);
        // Runs in the child between fork and exec: the kernel sends cupsd SIGTERM when its parent
        // dies, so no server outlives a crashed test.
        server_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
        // -f keeps cupsd in the foreground so QProcess can track and stop it; -c and -s name the
        // two files written above.
        server_.start("/usr/sbin/cupsd", {"-f", "-c", folder_.filePath("cupsd.conf"), "-s",
                                          folder_.filePath("cups-files.conf")});
        if (!server_.waitForStarted()) {
            return "cannot start cupsd: " + server_.errorString();
        }
        // The socket file alone does not mean the server answers, so this also asks lpstat, every
        // 50 ms for up to 30 s, and stops early if cupsd has already exited.
        const QDeadlineTimer deadline(30'000);
        while (!QFile::exists(socket()) || !answers()) {
            if (server_.state() == QProcess::NotRunning || deadline.hasExpired()) {
                return "cupsd did not come up: " + log();
            }
            QThread::msleep(50);
        }
        // The raw model sends the job through unfiltered, and the /dev/null device throws the
        // output away; the kept spool copy is what the tests read. -E enables the queue and makes
        // it accept jobs.
        const program_run made =
            lp_command("lpadmin", {"-p", queue, "-E", "-v", "file:///dev/null", "-m", "raw"});
        if (made.status != 0) {
            return "lpadmin: " + QString::fromLocal8Bit(made.err) + log();
        }
        // An empty string means the server is up and the queue exists.
        return {};
    }

    QString socket() const { return folder_.filePath("cups.sock"); }
    QString spool() const { return folder_.filePath("spool"); }
    QString log() const {
        QFile file(folder_.filePath("log/error_log"));
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    }

    // The CUPS tools, talking to this server.
    program_run lp_command(const QString& tool, const QStringList& arguments) const {
        // -h comes before the tool's own arguments, so every CUPS tool reaches this server and not
        // the system's default one.
        return run_command(tool, QStringList{"-h", socket()} + arguments);
    }

  private:
    // lpstat -r reports whether the scheduler is running; this is false if lpstat fails, times out
    // after 5 s or prints something else.
    bool answers() const {
        QProcess lpstat;
        lpstat.start("lpstat", {"-h", socket(), "-r"});
        return lpstat.waitForFinished(5000) && lpstat.exitCode() == 0 &&
               lpstat.readAllStandardOutput().contains("is running");
    }
    // A file that cannot be opened is silently skipped; cupsd then fails to start, and start()
    // returns its log.
    void write(const char* name, const QString& text) {
        QFile file(folder_.filePath(name));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(text.toUtf8());
        }
    }

    // folder_ is destroyed after server_, and the destructor has already stopped cupsd by then.
    QTemporaryDir folder_;
    QProcess server_;
};

class cups_printing : public testing::Test {
  protected:
    // Before Qt's print support asks CUPS anything: the server is read once.
    static void SetUpTestSuite() {
        // A single server for the whole suite, created before any test runs.
        server_ = std::make_unique<private_cups>();
        failure_ = server_->start();
        // This is set even when start failed; each test then stops in SetUp with the stored
        // reason.
        qputenv("CUPS_SERVER", QFile::encodeName(server_->socket()));
    }
    // Destroying private_cups stops cupsd and deletes the folder.
    static void TearDownTestSuite() { server_.reset(); }
    void SetUp() override { ASSERT_TRUE(failure_.isEmpty()) << failure_.toStdString(); }

    // A printer on the private queue, as the print dialog leaves one.
    static std::unique_ptr<QPrinter> queue_printer() {
        // The output format stays native, so the sheet goes to CUPS instead of a local file.
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setPrinterName(queue);
        printer->setPageLayout(quote_page_layout());
        printer->setDocName("地板用量报价单");
        return printer;
    }

    // Prints the sheet; the document the server kept of that job once the
    // job is complete, or empty.
    static QString printed(QPrinter& printer, const quote_request& request) {
        const QDir spool(server_->spool());
        // Names of the form d*-001 are the first document file of each job. Listing them before
        // printing keeps earlier jobs' files from being taken as this one.
        const QStringList before = spool.entryList({"d*-001"}, QDir::Files);
        // If painting fails, nothing was sent, so the result is empty.
        if (const auto failure = paint_quote_sheet(printer, request)) {
            return {};
        }
        // Waits up to 60 s, checking every 100 ms, because the file can appear in the spool before
        // CUPS marks the job completed.
        const QDeadlineTimer deadline(60'000);
        while (!deadline.hasExpired()) {
            for (const QString& name : spool.entryList({"d*-001"}, QDir::Files)) {
                // d00003-001 is the document of job 3.
                const QString job = QString("%1-%2").arg(queue).arg(name.mid(1, 5).toInt());
                const QByteArray done =
                    server_->lp_command("lpstat", {"-W", "completed", "-o", queue}).out;
                // \b keeps "ostrivane_test-3" from matching "ostrivane_test-31".
                if (!before.contains(name) &&
                    QString::fromUtf8(done).contains(QRegularExpression(job + "\\b"))) {
                    return spool.filePath(name);
                }
            }
            QThread::msleep(100);
        }
        return {};
    }

    static QString text_of(const QString& document) {
        // -layout keeps each table row on one line, and "-" sends the text to standard output.
        const program_run text =
            run_command("pdftotext", {"-layout", "-enc", "UTF-8", document, "-"});
        // U+3000 becomes a plain space first; then every run of whitespace in a line becomes one
        // space, so expected strings with single spaces match however wide the columns were laid
        // out. Lines stay separate, so no match can span two lines.
        QString page = QString::fromUtf8(text.out).replace(QChar(0x3000), ' ');
        return page.split('\n').replaceInStrings(QRegularExpression(R"(\s+)"), " ").join('\n');
    }

    static std::unique_ptr<private_cups> server_;
    static QString failure_;
};

std::unique_ptr<private_cups> cups_printing::server_;
QString cups_printing::failure_;

TEST_F(cups_printing, qt_lists_the_queue) {
    // Qt finds printers through CUPS_SERVER, so this shows that the environment variable reached
    // Qt's print support.
    EXPECT_TRUE(QPrinterInfo::availablePrinterNames().contains(queue))
        << QPrinterInfo::availablePrinterNames().join(", ").toStdString();
}

TEST_F(cups_printing, sheet_printed_by_queue_name_reaches_the_server_whole) {
    const auto printer = queue_printer();
    ASSERT_TRUE(printer->isValid());
    // NativeFormat shows the job goes to the print system, the path the print dialog takes.
    ASSERT_EQ(printer->outputFormat(), QPrinter::NativeFormat);
    const quote_terms terms{20, 5, 120};
    const quote_request request{opening, terms, "王五", QDate(2026, 3, 14)};
    const QString document = printed(*printer, request);
    ASSERT_FALSE(document.isEmpty()) << "no completed job\n" << server_->log().toStdString();

    const program_run info = run_command("pdfinfo", {document});
    ASSERT_EQ(info.status, 0) << "not a PDF: " << info.err.toStdString();
    // The trailing \n keeps "Pages: 2" from matching "Pages: 20".
    EXPECT_TRUE(QString::fromUtf8(info.out).contains(QRegularExpression(R"(Pages:\s+2\n)")));
    // pdfinfo adds "(A4)" after the page size when it recognises it.
    EXPECT_TRUE(info.out.contains("(A4)")) << info.out.toStdString();

    const QString page = text_of(document);
    for (const QString& said :
         {QString("地板用量报价单"), QString("客户/工程：王五"), QString("日期：2026-03-14"),
          QString("裁切表"), QString("房间：长 6.7 米 × 宽 4.6 米")}) {
        EXPECT_TRUE(page.contains(said)) << page.toStdString() << "\nlacks " << said.toStdString();
    }
    // Each of the first four rows is joined and simplified the same way text_of collapses
    // whitespace, so the printed row must contain the same cells in the same order.
    const pattern_table core = tabulate(opening, terms);
    for (std::size_t r = 0; r < 4; ++r) {
        const QString row = cells_of(core, r).join(' ').simplified();
        EXPECT_TRUE(page.contains(row)) << page.toStdString() << "\nlacks " << row.toStdString();
    }
}

// A page range chosen in the print dialog: the cut list alone, still page 2 of 2.
TEST_F(cups_printing, only_the_pages_asked_for_are_printed) {
    const auto printer = queue_printer();
    QPageRanges second;
    second.addPage(2);
    printer->setPageRanges(second);
    // Default terms and an empty customer, because only the page selection matters here.
    const QString document = printed(*printer, {opening, {}, "", QDate(2026, 3, 14)});
    ASSERT_FALSE(document.isEmpty()) << "no completed job\n" << server_->log().toStdString();

    const program_run info = run_command("pdfinfo", {document});
    EXPECT_TRUE(QString::fromUtf8(info.out).contains(QRegularExpression(R"(Pages:\s+1\n)")))
        << info.out.toStdString();
    const QString page = text_of(document);
    EXPECT_TRUE(page.contains("裁切表")) << page.toStdString();
    // The footer still counts both pages of the sheet, even though only one was printed.
    EXPECT_TRUE(page.contains("第 2 页，共 2 页")) << page.toStdString();
    EXPECT_FALSE(page.contains("地板用量报价单")) << page.toStdString();
}

// A range past the sheet (a print dialog lets one type up to 9999) is a
// failure, and nothing reaches the server.
TEST_F(cups_printing, a_range_past_the_sheet_fails_and_prints_nothing) {
    const auto printer = queue_printer();
    QPageRanges past;
    // Both ends lie beyond the sheet's two pages, so no page is left to print.
    past.addRange(3, 9999);
    printer->setPageRanges(past);
    // A snapshot of the existing document files, compared again after the failed attempt.
    const QStringList before = QDir(server_->spool()).entryList({"d*-001"}, QDir::Files);
    const auto failure = paint_quote_sheet(*printer, {opening, {}, "", QDate(2026, 3, 14)});
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->reason, sheet_failure_reason::no_page_in_range);
    // Half a second gives a job time to appear in the spool if one had been sent.
    QThread::msleep(500);
    EXPECT_EQ(QDir(server_->spool()).entryList({"d*-001"}, QDir::Files), before);
}

} // namespace
