// The update command against a loopback update server: the archiver check and its installer, the
// signed archive, the package folder, the hand-over to the restarter and the editor's end; and
// the status bar's web pages. The restarter, the archiver and the installer are recording
// stand-ins; the editor's own end is recorded, not done.

#include "platform/environment.h"
#include "support/scripted_dialogs.h"
#include "platform/settings_store.h"
#include "services/update_server.h"
#include "support/archive_fixtures.h"
#include "support/loopback_http_server.h"
#include "support/qt_printers.h"
#include "support/recording_lifecycle.h"
#include "support/recording_opener.h"
#include "support/recording_program.h"
#include "support/scoped_variable.h"
#include "support/signing_key.h"
#include "support/update_release.h"
#include "window/form1.h"
#include "window/update_command.h"
#include "window/version_test.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vantrel {
namespace {

// Most tests compare the whole list of shown texts with this one, so an extra message before or
// after it fails them too.
const QString kDownloaded = u"更新升级文件包下载完毕！即将自动解压覆盖原文件以完成更新升级！"_qs;
// Text of the Retry/Cancel question that follows an installer run without a registration.
const QString kInstallPlease = u"资源文件缺失，请先安装WinRAR解压缩应用程序！"_qs;

// A file that can't be opened reads as "<missing>", so a comparison tells an absent file from an
// empty one, and one call checks both presence and content.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// WriteOnly truncates, so content left from an earlier case is replaced. The ASSERT returns from
// this helper alone: the calling test goes on, with the failure recorded.
void WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Each test gets its own temporary program and data folders, a signing key, a started server and a
// release 0032. The settings, the program folder and the installer wait live outside the fixture,
// so TearDown puts them back for the next test.
class UpdateCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folders must exist before the recording programs are written into them.
        ASSERT_TRUE(QDir().mkpath(programDir) && QDir().mkpath(dataDir));
        SetProgramFolder(programDir);
        ASSERT_TRUE(test::WriteRecordingProgram(Restarter()));
        // With this file in the program folder the archiver check passes at once. Tests of the
        // installer remove it first.
        ASSERT_TRUE(test::WriteRecordingProgram(programDir + u"WinRAR"_qs));
        key.Install();
        ASSERT_TRUE(server.Start());
        // The address is taken from the running server. The same "/downs/" prefix appears in the
        // paths that the tests serve and count.
        WriteSetting(QString::fromUtf16(kEditorSettings), QString::fromUtf16(kUpdateSection),
                     u"UpdateBaseUrl"_qs, server.Url(u"/downs/"_qs));
        // An empty installer means that the release lists the archive alone.
        Release({});
    }

    void TearDown() override
    {
        // These values and files outlast the fixture object. A leftover program folder or update
        // address would lead a later test to this one's deleted folder or stopped server.
        SetProgramFolder({});
        SetInstallerWaitSeconds(60);
        QFile::remove(SettingsFile(QString::fromUtf16(kEditorSettings)));
        // Written by the installer script in one of the tests. Left in place, it would register an
        // archiver for later tests that need none to be found.
        QFile::remove(QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath(u"AppPaths.ini"_qs));
    }

    // Publishes version 0032 with the archive and, when given, the archiver's installer.
    void Release(const QByteArray& installer)
    {
        QList<test::PublishedFile> files{{"Vantrel.rar", archive}};
        // Without installer bytes the name is left out of the published files altogether, rather
        // than published as an empty file.
        if (!installer.isEmpty())
            files << test::PublishedFile{"wrar411sc.rar", installer};
        test::PublishRelease(server, key, "0032", files);
    }

    // No archiver in the program folder, and an installer that only records its starts (and
    // runs `moreShell`); each attempt waits one second for the registration that never comes.
    void PublishInstallerThatNeverRegisters(const QString& moreShell = {})
    {
        // Removing the archiver is what sends the command to the installer.
        QFile::remove(programDir + u"WinRAR"_qs);
        SetInstallerWaitSeconds(1);
        // The recorder is written outside the program and data folders, because only its bytes
        // matter: they are published as the installer, and the tests then look for starts under
        // the path of the downloaded copy, WinRAR in the data folder.
        const QString recorder = dir.filePath(u"recorder"_qs);
        ASSERT_TRUE(test::WriteRecordingProgram(recorder, moreShell));
        Release(ReadAll(recorder));
    }

    // A started editor whose update button is green.
    std::unique_ptr<Form1> StartedEditor()
    {
        // The three folders end in a slash, since file names are appended to them directly, as in
        // Restarter() and Package().
        auto form = std::make_unique<Form1>(FormFolders{programDir, dataDir, dir.filePath(u"s/"_qs)});
        form->Start();
        form->show();
        // The release published by the fixture has been noticed by now, so a test may press the
        // button right away. Tests that need another release at start-up must publish it before
        // this call.
        EXPECT_EQ(form->ui.CmdUpdate->BackColor(), ColorFromValue(kUpdateWaitingColor));
        return form;
    }

    // Tests delete this file to make the start fail, or read its recorded calls to see what was
    // handed over.
    QString Restarter() const { return programDir + u"Rolvane"_qs; }
    QString Package() const { return programDir + u"Vantrel.rar"_qs; }
    QStringList MessageTexts() const
    {
        QStringList texts;
        for (const ShownMessage& message : scripted.dialogs.messages)
            texts << message.text;
        return texts;
    }

    // Members are initialised in the order of their declaration: dir has to stay above programDir
    // and dataDir, whose initialisers ask it for paths.
    QTemporaryDir dir;
    const QString programDir = dir.filePath(u"Vantrel/"_qs);
    const QString dataDir = dir.filePath(u"data/"_qs);
    // The program folder must not lie under this path, so that the package goes to the program
    // folder. An empty value would not do: PackageFolder then gives the data folder, as the last
    // row of its own test shows.
    test::ScopedVariable programFiles{"programfiles", "/nonexistent-program-files"};
    test::SigningKey key;
    // 21 bytes that are no real archive. That is enough, because nothing in these tests unpacks
    // them.
    const QByteArray archive = "signed update archive";
    LoopbackHttpServer server;
    ScopedScriptedDialogs scripted;
    test::ScopedLifecycle recorded;
};

TEST_F(UpdateCommand, HandsTheSignedArchiveToTheRestarterAndEnds)
{
    auto form = StartedEditor();
    // The command has run to its end when Press() returns, so its messages and files can be
    // compared at once. The started restarter is a separate process, and its record is read
    // through RecordedCalls.
    form->ui.CmdUpdate->Press();

    EXPECT_EQ(MessageTexts(), QStringList{kDownloaded});
    EXPECT_EQ(scripted.dialogs.messages.value(0).icon, MessageIcon::Information);
    EXPECT_EQ(ReadAll(Package()), archive);
    // The signed version file stays beside the package for the restarter's own check; the
    // download itself waited in the data folder.
    EXPECT_TRUE(PackageMatchesItsManifest(Package()));
    EXPECT_TRUE(QDir(dataDir).isEmpty());
    // One argument: the four fields separated by TABs.
    EXPECT_EQ(test::RecordedCalls(Restarter(), 1),
              QStringList{Package() + u"\t1\tVantrel\tQuorlin文件批量处理工厂"_qs});
    // Looking at the last call also checks that nothing was recorded after the end.
    EXPECT_EQ(recorded.lifecycle.calls.last(), u"end editor"_qs);
    EXPECT_TRUE(form->isHidden());
    // The archiver is already in the program folder, so the installer must not be asked for.
    EXPECT_EQ(server.RequestCount("/downs/wrar411sc.rar"), 0);
}

// Each refusal names what happened: a download that failed or delivered a part only, a package
// of another size or other bytes than the release lists, a version file that is not the
// publisher's, holds no version, announces no newer one or lists no package. The program
// folder stays as it was and the restarter is not started.
TEST_F(UpdateCommand, RefusedReleasesSayWhatFailedDeleteTheArchiveAndBringTheWindowBack)
{
    // This key is not installed. Its signature over the very same version file must therefore be
    // refused.
    test::SigningKey otherKey;
    const QByteArray older = "archive of 0030, validly signed once";
    // Only the first byte changes, from 's' to 'S'. The size check passes, so the refusal has to
    // come from the content.
    QByteArray sameSize = archive;
    sameSize[0] = 'S';
    const QByteArray release = test::ManifestText("0032", {{"Vantrel.rar", archive}});
    // Consistent in itself: version 0030 with its own archive and, below, a valid signature. Only
    // the comparison of versions can refuse it.
    const QByteArray olderRelease = test::ManifestText("0030", {{"Vantrel.rar", older}});
    const QByteArray withoutPackage = test::ManifestText("0032", {});
    using Reply = LoopbackHttpServer::Reply;
    struct Case {
        const char* name;
        QByteArray versionFile;
        QByteArray signature;
        Reply archive;
        // Holds one of the message constants themselves, not a copy. The loop compares these
        // pointers by address to tell a refused release from a refused archive.
        const char16_t* message;
    };
    // The fourth value of a reply sets the announced length, and -1 leaves it alone. The cut-off
    // archive announces 21 bytes and sends 5, which is a failed download, and so are 5 bytes
    // without any length and a 206 with 10 bytes. The error page arrives complete with 17 bytes,
    // so there the size differs. With 1021 bytes announced the size differs as well, although all
    // 21 listed bytes come. The shift for 3 GB needs 3LL, since the result does not fit a 32-bit
    // int.
    const Case cases[] = {
        {"no archive", release, key.Sign(release), {404, "", {}, -1}, kDownloadFailedMessage},
        {"cut-off archive", release, key.Sign(release), {200, archive.left(5), {}, archive.size()},
         kDownloadFailedMessage},
        // The connection closes early and no length holds it to more: short of the listed size.
        {"archive cut off without a length", release, key.Sign(release),
         {.status = 200, .body = archive.left(5), .sendLength = false}, kDownloadFailedMessage},
        {"a part of the archive (206)", release, key.Sign(release), {206, archive.left(archive.size() / 2), {}, -1},
         kDownloadFailedMessage},
        {"1000 bytes more announced, then the end", release, key.Sign(release),
         {200, archive, {}, archive.size() + 1000}, kPackageSizeDiffersMessage},
        {"tampered archive", release, key.Sign(release), {200, archive + "x", {}, -1}, kPackageSizeDiffersMessage},
        {"tampered archive of the same size", release, key.Sign(release), {200, sameSize, {}, -1},
         kPackageRefusedMessage},
        {"error page as archive", release, key.Sign(release), {200, "<html>busy</html>", {}, -1},
         kPackageSizeDiffersMessage},
        {"older archive replayed for the newer version", release, key.Sign(release),
         {200, older, {}, -1}, kPackageSizeDiffersMessage},
        {"archive of 3 GB", release, key.Sign(release),
         {.status = 200, .body = archive, .paddingBytes = 3LL << 30}, kPackageSizeDiffersMessage},
        {"older release replayed whole", olderRelease, key.Sign(olderRelease), {200, older, {}, -1},
         kNotNewerMessage},
        {"another publisher's version file", release, otherKey.Sign(release), {200, archive, {}, -1},
         kVersionFileRefusedMessage},
        {"an empty version file, signed", "", key.Sign(""), {200, archive, {}, -1}, kNoVersionMessage},
        {"a version file without a package line", withoutPackage, key.Sign(withoutPackage),
         {200, archive, {}, -1}, kPackageNotListedMessage},
    };
    // One editor serves all the cases, so each press also shows that the refusal before it left
    // the command usable.
    auto form = StartedEditor();
    // The package is left out of the snapshot because each case puts an old one there and checks
    // separately what became of it.
    const auto folder = [this] {
        auto files = test::FolderSnapshot(programDir);
        files.remove(u"Vantrel.rar"_qs);
        return files;
    };
    const auto before = folder();
    for (const Case& c : cases) {
        // The button turned green for the release from SetUp. The replies change only afterwards,
        // so the expected messages come only if the command fetches the version file again on the
        // press.
        server.Serve("/downs/Vantrel.txt", {200, c.versionFile, {}, -1});
        server.Serve("/downs/Vantrel.txt.sig", {200, c.signature, {}, -1});
        server.Serve("/downs/Vantrel.rar", c.archive);
        // A package from before makes the two outcomes visible: it survives a refused release and
        // is gone once the archive's download has begun.
        const QByteArray earlier = "old archive from an earlier try";
        WriteFile(Package(), earlier);
        // The server counts over all cases, so only the difference belongs to this press.
        const int archiveRequests = server.RequestCount("/downs/Vantrel.rar");
        // Without this the list would still hold the messages of the earlier cases.
        scripted.dialogs.messages.clear();
        form->ui.CmdUpdate->Press();
        EXPECT_EQ(MessageTexts(), QStringList{QString::fromUtf16(c.message)}) << c.name;
        EXPECT_EQ(scripted.dialogs.messages.value(0).icon, MessageIcon::Exclamation) << c.name;
        // Nothing downloaded reaches the package path; an old package is deleted once the
        // archive's download begins, and the archive is asked for only for a release it may hold.
        const bool releaseRefused = c.message == kNotNewerMessage || c.message == kVersionFileRefusedMessage
            || c.message == kNoVersionMessage || c.message == kPackageNotListedMessage;
        EXPECT_EQ(ReadAll(Package()), releaseRefused ? earlier : QByteArray("<missing>")) << c.name;
        EXPECT_EQ(server.RequestCount("/downs/Vantrel.rar") - archiveRequests, releaseRefused ? 0 : 1) << c.name;
        EXPECT_TRUE(QDir(dataDir).isEmpty()) << c.name;
        // Also catches a version file or signature that was left beside the package.
        EXPECT_EQ(folder(), before) << c.name;
        EXPECT_TRUE(form->isVisible()) << c.name;
    }
    // Checked once after the loop, since the record would hold a start from any of the cases.
    // Nothing is expected here, so a short wait limit is passed.
    EXPECT_TRUE(test::RecordedCalls(Restarter(), 1, 300).isEmpty());
    EXPECT_FALSE(recorded.lifecycle.calls.contains(u"end editor"_qs));
    EXPECT_TRUE(form->ui.CmdUpdate->isEnabled());
}

TEST_F(UpdateCommand, WithoutTheRestarterTheEditorStays)
{
    // The download does not depend on the restarter: the package arrives and is announced, and
    // only the start after it fails.
    QFile::remove(Restarter());
    auto form = StartedEditor();
    form->ui.CmdUpdate->Press();
    EXPECT_EQ(MessageTexts(), QStringList{kDownloaded});
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(recorded.lifecycle.calls.contains(u"end editor"_qs));
    EXPECT_EQ(ReadAll(Package()), archive); // left for another try
}

TEST_F(UpdateCommand, AnInstallerThatRegistersTheArchiverLetsTheUpdateGoOn)
{
    // The archiver goes into a folder the command does not know, so it can be found only through
    // the registration.
    QFile::remove(programDir + u"WinRAR"_qs);
    const QString archiver = dir.filePath(u"installed/WinRAR"_qs);
    ASSERT_TRUE(QDir().mkpath(dir.filePath(u"installed"_qs)));
    ASSERT_TRUE(test::WriteRecordingProgram(archiver));
    // The script writes AppPaths.ini with the line WinRAR.exe= and the archiver's path. The shell
    // expands XDG_CONFIG_HOME when it runs, while the path is put in here, between single quotes.
    // The doubled backslashes leave \n for printf to turn into line ends.
    const QByteArray installer = "#!/bin/sh\nmkdir -p \"$XDG_CONFIG_HOME\"\n"
                                 "printf '[AppPaths]\\nWinRAR.exe=%s\\n' '"
        + QFile::encodeName(archiver) + "' > \"$XDG_CONFIG_HOME/AppPaths.ini\"\n";
    Release(installer);
    // Should the installer not register the archiver, the command gives up instead of retrying.
    SetInstallerWaitSeconds(10);
    // Ok answers the request to install. In a good run Cancel falls to the download message, where
    // it changes nothing; otherwise it ends the retry question.
    scripted.dialogs.messageAnswers << QList<MessageAnswer>{MessageAnswer::Ok, MessageAnswer::Cancel};

    auto form = StartedEditor();
    form->ui.CmdUpdate->Press();
    // An ASSERT, because the lines below read entries 0 and 1 and must not run on a shorter list.
    ASSERT_EQ(MessageTexts().size(), 2);
    EXPECT_TRUE(MessageTexts().at(0).startsWith(u"资源文件缺失，请先安装默认经典的WinRAR解压缩应用程序！\r\n"_qs));
    EXPECT_TRUE(MessageTexts().at(0).endsWith(u"右键WinRAR.exe->属性->兼容性->兼容xp3且勾选始终以管理员权限运行"_qs));
    EXPECT_EQ(MessageTexts().at(1), kDownloaded);
    // The installer is kept in the data folder under this name, byte for byte as published.
    EXPECT_EQ(ReadAll(dataDir + u"WinRAR"_qs), installer);
    EXPECT_EQ(test::RecordedCalls(Restarter(), 1).size(), 1);
    EXPECT_EQ(recorded.lifecycle.calls.last(), u"end editor"_qs);
}

TEST_F(UpdateCommand, RetryStartsTheSameInstallerAgainAndCancelBringsTheWindowBack)
{
    PublishInstallerThatNeverRegisters();
    // Three rounds of two messages: Ok to the request to install, then Retry, Retry and at last
    // Cancel to the question after the wait.
    scripted.dialogs.messageAnswers << QList<MessageAnswer>{MessageAnswer::Ok, MessageAnswer::Retry, MessageAnswer::Ok,
                                       MessageAnswer::Retry, MessageAnswer::Ok,
                                       MessageAnswer::Cancel};

    auto form = StartedEditor();
    form->ui.CmdUpdate->Press();
    // One start for each round, while the next check allows a single download: a retry uses the
    // file that is already in the data folder.
    EXPECT_EQ(test::RecordedCalls(dataDir + u"WinRAR"_qs, 3).size(), 3);
    EXPECT_EQ(server.RequestCount("/downs/wrar411sc.rar"), 1);
    ASSERT_EQ(MessageTexts().size(), 6);
    EXPECT_EQ(MessageTexts().at(5), kInstallPlease);
    EXPECT_EQ(scripted.dialogs.messages.at(5).buttons, MessageButtons::RetryCancel);
    // The archive is not asked for as long as no archiver is found.
    EXPECT_EQ(server.RequestCount("/downs/Vantrel.rar"), 0);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(recorded.lifecycle.calls.contains(u"end editor"_qs));
}

TEST_F(UpdateCommand, RetryChecksTheInstallerAgainBeforeItStarts)
{
    // The installer changes its own file when it runs, as anything that writes the data folder
    // could meanwhile.
    PublishInstallerThatNeverRegisters(u"echo '# changed' >> \"$0\""_qs);
    // The first Retry leads to the refusal, message 2, which is answered with Ok. The final Cancel
    // ends the command.
    scripted.dialogs.messageAnswers << QList<MessageAnswer>{MessageAnswer::Ok, MessageAnswer::Retry, MessageAnswer::Ok,
                                       MessageAnswer::Ok, MessageAnswer::Cancel};

    auto form = StartedEditor();
    form->ui.CmdUpdate->Press();
    ASSERT_EQ(MessageTexts().size(), 5);
    // The file has grown as well, yet on a retry the expected text is the one for refused content,
    // not the one for a differing size.
    EXPECT_EQ(MessageTexts().at(2), QString::fromUtf16(kInstallerRefusedMessage));
    // Asks for two starts and must get one: the changed copy was not run again.
    EXPECT_EQ(test::RecordedCalls(dataDir + u"WinRAR"_qs, 2, 500).size(), 1);
    EXPECT_FALSE(QFile::exists(dataDir + u"WinRAR"_qs));
    EXPECT_TRUE(form->isVisible());
}

TEST_F(UpdateCommand, AnInstallerTheReleaseDoesNotListIsDeletedAndNeverStarted)
{
    // Used for the removed archiver and the short wait. The release it publishes is replaced in
    // each case below.
    PublishInstallerThatNeverRegisters();
    // If it ran, it would leave WinRAR.calls beside itself in the data folder, which the loop
    // looks for.
    const QByteArray unlisted = "#!/bin/sh\necho started >> \"$0.calls\"\n";
    QByteArray sameSize = unlisted;
    // The manifest lists these bytes while the server sends the unlisted ones: equal size, but '%'
    // instead of '#' at the front, so only the content tells them apart.
    sameSize[0] = '%';
    struct Case {
        QByteArray manifest;
        const char16_t* message;
        // An installer missing from the release is refused before any request. The other two must
        // be downloaded once to be compared.
        int requests; // of the installer
    };
    const Case cases[] = {
        {test::ManifestText("0032", {{"Vantrel.rar", archive}}), kInstallerNotListedMessage, 0},
        {test::ManifestText("0032", {{"Vantrel.rar", archive}, {"wrar411sc.rar", "other"}}),
         kInstallerSizeDiffersMessage, 1},
        {test::ManifestText("0032", {{"Vantrel.rar", archive}, {"wrar411sc.rar", sameSize}}),
         kInstallerRefusedMessage, 1},
    };
    for (const Case& c : cases) {
        server.Serve("/downs/Vantrel.txt", {200, c.manifest, {}, -1});
        // Each manifest is validly signed, so the version file is accepted and only the
        // installer's entry can cause the refusal.
        server.Serve("/downs/Vantrel.txt.sig", {200, key.Sign(c.manifest), {}, -1});
        server.Serve("/downs/wrar411sc.rar", {200, unlisted, {}, -1});
        const int requests = server.RequestCount("/downs/wrar411sc.rar");
        scripted.dialogs.messages.clear();
        scripted.dialogs.messageAnswers << QList<MessageAnswer>{MessageAnswer::Ok, MessageAnswer::Ok,
                                           MessageAnswer::Cancel};
        // Unlike the archive's refusals, each case starts a new editor, after its replies are in
        // place.
        auto form = StartedEditor();
        form->ui.CmdUpdate->Press();
        EXPECT_FALSE(QFile::exists(dataDir + u"WinRAR"_qs));
        EXPECT_FALSE(QFile::exists(dataDir + u"WinRAR.calls"_qs));
        EXPECT_EQ(server.RequestCount("/downs/wrar411sc.rar") - requests, c.requests);
        ASSERT_EQ(MessageTexts().size(), 3);
        EXPECT_EQ(MessageTexts().at(0), QString::fromUtf16(c.message));
        EXPECT_TRUE(form->isVisible());
    }
}

// The data folder is expected if the program folder begins with programFiles and there is program
// data. The comparison minds case: /opt/Programs is not under /opt/programs. An empty programFiles
// also gives the data folder, which fits a plain test for a prefix.
TEST(UpdatePackageFolder, DataFolderOnlyUnderProgramFilesWithProgramData)
{
    struct Case {
        QString programDir;
        QString programFiles;
        bool hasProgramData;
        QString expected;
    };
    const Case cases[] = {
        {u"/opt/programs/Vantrel/"_qs, u"/opt/programs"_qs, true, u"/data/Vantrel/"_qs},
        {u"/opt/programs/Vantrel/"_qs, u"/opt/programs"_qs, false, u"/opt/programs/Vantrel/"_qs},
        {u"/home/u/Vantrel/"_qs, u"/opt/programs"_qs, true, u"/home/u/Vantrel/"_qs},
        {u"/opt/Programs/Vantrel/"_qs, u"/opt/programs"_qs, true, u"/opt/Programs/Vantrel/"_qs},
        {u"/home/u/Vantrel/"_qs, QString(), true, u"/data/Vantrel/"_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PackageFolder(c.programDir, c.programFiles, c.hasProgramData, u"/data/Vantrel/"_qs),
                  c.expected)
            << c.programDir.toStdString() << " " << c.programFiles.toStdString();
}

TEST(UpdateWebPages, StatusBarPanelsOpenTheSitesPages)
{
    QTemporaryDir dir;
    test::RecordingOpener opener(dir.path());
    ASSERT_TRUE(opener.Installed());
    WriteSetting(QString::fromUtf16(kEditorSettings), QString::fromUtf16(kUpdateSection),
                 u"HomeSiteUrl"_qs, u"https://home.example"_qs);
    WriteSetting(QString::fromUtf16(kEditorSettings), QString::fromUtf16(kUpdateSection),
                 u"UpdateBaseUrl"_qs, u"https://home.example/downs/"_qs);
    ScopedScriptedDialogs scripted;
    // One answer for each of the three double-clicks on panel 1.
    scripted.dialogs.messageAnswers << QList<MessageAnswer>{MessageAnswer::Yes, MessageAnswer::No, MessageAnswer::Cancel};
    Form1 form({dir.filePath(u"p/"_qs), dir.filePath(u"d/"_qs), dir.filePath(u"s/"_qs)});
    // The opener runs detached, so each page is awaited before the next click: two openers
    // started together may record in either order.
    const struct {
        int panel;
        // A running total, not the calls of one click. Panel 1 opens a page for Yes (1) and for No
        // (2), and none for Cancel; panels 2 to 4 leave the total at 2, and panel 5 makes it 3.
        int callsAfter;
    } clicks[] = {{1, 1}, {1, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 3}};
    for (const auto& click : clicks) {
        emit form.ui.Stb->PanelDblClick(click.panel);
        // Called for its waiting alone; the result is compared after the loop.
        opener.Calls(click.callsAfter);
    }
    EXPECT_EQ(opener.Calls(3),
              (QStringList{u"https://home.example"_qs, u"https://home.example/downs/Index.html"_qs,
                           u"https://home.example/bbs"_qs}));
    // Seven clicks but three questions: only panel 1 asks.
    ASSERT_EQ(scripted.dialogs.messages.size(), 3);
    EXPECT_EQ(scripted.dialogs.messages.at(0).text, u"是——访问官网1\r\n否——访问官网2"_qs);
    EXPECT_EQ(scripted.dialogs.messages.at(0).buttons, MessageButtons::YesNoCancel);
    // No fixture cleans up after this test, and the addresses would otherwise stay for later ones.
    QFile::remove(SettingsFile(QString::fromUtf16(kEditorSettings)));
}

} // namespace
} // namespace vantrel
