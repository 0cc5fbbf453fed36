/*
 * Tests LinksFiles on its own: loading, saving, scrambled files, choosing files and offering a
 * default file. It uses LinksTest's program folder, settings, scripted message box, scripted
 * dialog and recorded error codes. LoadLinks puts the file's records from index 1, leaves 0 empty
 * and returns the last index, and lastLoadResult says why a load gave nothing. SaveLinks writes
 * every entry, either plain or scrambled, to a name ending in s. Failed saves keep the old files
 * and record 010E, and a bad default file is forgotten while a bad other file is not.
 */
#include "LinksTestSupport.h"

#include "platform/DataFiles.h"
#include "support/FileSizeLimit.h"

#include <QFileInfo>

// The missing built-in default is written from DefaultLinksFileBytes and then loaded: two empty
// entries and three links, last index 4, with no message.
TEST_F(LinksTest, BuiltInDefaultFileIsWrittenAndLoaded) {
    LinksList list;
    ASSERT_EQ(files->LoadLinks(list, defaultFile()), 4);
    EXPECT_EQ(files->lastLoadResult(), LinksFiles::LoadResult::Loaded);
    const QByteArray bytes = read(defaultFile());
    EXPECT_EQ(bytes, DefaultLinksFileBytes());
    // The built-in bytes end with CRLF and one NUL byte, whereas a file written by SaveLinks
    // contains no NUL.
    EXPECT_TRUE(bytes.endsWith("\r\n" + QByteArray(1, '\0')));
    EXPECT_EQ(list[0], LinkEntry{});
    EXPECT_EQ(list[1], LinkEntry{});
    EXPECT_EQ(list[2],
              (LinkEntry{"ICQ Message", "nic:icq.form.display", "Send a message to an ICQ user"}));
    EXPECT_EQ(list[3].tip, "Get you free, private, web-based account");
    EXPECT_EQ(list[4].tip, "The fastest, web-based translation");
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(LinksTest, AnExistingDefaultFileIsLeftAlone) {
    writeFile("prog/" + kDefaultLinksFileName, kTwoLinks);
    LinksList list;
    EXPECT_EQ(files->LoadLinks(list, defaultFile()), 3);
    EXPECT_EQ(read(defaultFile()), kTwoLinks);
    // Another missing file is not created.
    EXPECT_EQ(files->LoadLinks(list, programDir() + "other.qvx"), 0);
    EXPECT_EQ(files->lastLoadResult(), LinksFiles::LoadResult::Unusable);
    EXPECT_FALSE(QFile::exists(programDir() + "other.qvx"));
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(LinksTest, SaveThenLoadGivesTwoEmptyEntriesFirst) {
    LinksList list;
    files->LoadLinks(list, defaultFile());
    const QString out = root() + "/saved.ndf4";
    // Every entry is written, including 0 and 1, and records load from index 1. The reload
    // therefore has 0 to 2 empty and the first link at 3, with a last index of 5.
    ASSERT_TRUE(files->SaveLinks(list, out, false, false));
    const QByteArray bytes = read(out);
    EXPECT_TRUE(
        bytes.startsWith("Quorvex Kelvane Browser <User Links for Default>\r\nformat=ndf4\r\n"
                         "param=\r\ntag=\r\n\r\nnme=\r\nurl=\r\ntip=\r\nnme=\r\nurl=\r\ntip=\r\n"
                         "nme=ICQ Message\r\n"));
    EXPECT_FALSE(bytes.contains('\0'));
    LinksList back;
    ASSERT_EQ(files->LoadLinks(back, out), 5);
    EXPECT_EQ(back[2], LinkEntry{});
    EXPECT_EQ(back[3].name, "ICQ Message");
}

TEST_F(LinksTest, FileOfAnotherFormatIsRefused) {
    // The user setting points at the default file, so refusing it clears the default file, the
    // current file and the stored setting, but leaves the file's bytes untouched.
    setUser("User Links File", defaultFile());
    const QByteArray bookmarks =
        "Quorvex Kelvane Browser <User Bookmarks>\r\nformat=ndf3\r\nnme=A\r\n";
    writeFile("prog/" + kDefaultLinksFileName, bookmarks);
    LinksList list;
    EXPECT_EQ(files->LoadLinks(list, defaultFile()), 0);
    EXPECT_EQ(files->lastLoadResult(), LinksFiles::LoadResult::NotLinksFile);
    EXPECT_EQ(messages.lastText(),
              "Your default Link file is invalid.\nPlease load another from the\n"
              "Customize Links dialog box.");
    EXPECT_EQ(messages.shown().last().icon, MessageBox::Information);
    EXPECT_EQ(messages.shown().last().title, "Kelvane III");
    EXPECT_EQ(files->defaultLinksFile(), "");
    EXPECT_EQ(files->currentLinksFile(), "");
    EXPECT_EQ(get(userKey, "User Links File"), QVariant(QString()));
    EXPECT_EQ(read(defaultFile()), bookmarks);
}

TEST_F(LinksTest, AnotherBadFileDoesNotForgetTheDefault) {
    setUser("User Links File", defaultFile());
    // The format value is matched with its case, so NDF4 is refused. Because this is not the
    // default file, the default and the setting are kept.
    const QString other = writeFile("other.ndf4", "format=NDF4\r\nnme=A\r\n");
    LinksList list;
    EXPECT_EQ(files->LoadLinks(list, other), 0);
    EXPECT_EQ(messages.lastText(), "The file you chose was not a valid\nKelvane Links file. \n\n"
                                   "Please try again.");
    EXPECT_EQ(files->defaultLinksFile(), defaultFile());
    EXPECT_EQ(get(userKey, "User Links File"), QVariant(defaultFile()));
}

TEST_F(LinksTest, BrokenScrambledFilesLoadNothingQuietly) {
    LinksList list = {{}, {"keep", "", ""}};
    const QString good = writeFile("links.ndf4", kTwoLinks);
    // The save goes to links.ndf4s. The cut copy loses its last five bytes and the flipped copy
    // changes one bit of its last byte.
    ASSERT_TRUE(files->SaveLinks({{}, {"A", "u", "t"}}, good, true, false));
    const QString sealed = good + "s";
    const QByteArray bytes = read(sealed);
    const QString cut = writeFile("cut.ndf4s", bytes.left(bytes.size() - 5));
    QByteArray flipped = bytes;
    flipped[flipped.size() - 1] = char(flipped.back() ^ 1);
    const QString wrong = writeFile("wrong.ndf4s", flipped);
    for (const QString& path : {cut, wrong}) {
        EXPECT_EQ(files->LoadLinks(list, path), 0);
        EXPECT_EQ(files->lastLoadResult(), LinksFiles::LoadResult::Unusable);
    }
    // Another user's key does not open it either.
    QFile::remove(root() + "/scramble.key");
    // With the key file removed, the same file loads nothing and is not rewritten. None of these
    // failures shows a message or records an error.
    EXPECT_EQ(files->LoadLinks(list, sealed), 0);
    EXPECT_EQ(read(sealed), bytes);
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(LinksTest, ScrambledSaveLeavesOneFileUnderTheChosenName) {
    const QString folder = root() + "/out";
    QDir().mkpath(folder);
    const QString plainBeside = writeFile("out/mine.ndf4", "my other plain file");
    const LinksList list = {{}, {"Secret", "http://s.example/", "tip"}};
    ASSERT_TRUE(files->SaveLinks(list, folder + "/mine.ndf4s", true, false));
    // Only mine.ndf4s is written. The plain mine.ndf4 beside it keeps its bytes, and the saved
    // file does not hold the link name in clear.
    EXPECT_EQ(filesIn(folder), (QStringList{"mine.ndf4", "mine.ndf4s"}));
    EXPECT_EQ(read(plainBeside), "my other plain file");
    EXPECT_TRUE(DataFiles::IsScrambled(folder + "/mine.ndf4s"));
    EXPECT_FALSE(read(folder + "/mine.ndf4s").contains("Secret"));

    // A name without "s" gets one; the file of that name is not touched.
    ASSERT_TRUE(files->SaveLinks(list, plainBeside, true, false));
    EXPECT_EQ(filesIn(folder), (QStringList{"mine.ndf4", "mine.ndf4s"}));
    EXPECT_EQ(read(plainBeside), "my other plain file");

    LinksList back;
    // Entry 0 is written too, so it comes back as an empty entry 1.
    ASSERT_EQ(files->LoadLinks(back, folder + "/mine.ndf4s"), 2);
    EXPECT_EQ(back.mid(1), list);
    // The working copy is gone after the load.
    EXPECT_EQ(filesIn(QDir::tempPath()).filter("kelvane-plain").size(), 0);
}

TEST_F(LinksTest, PlainSaveOverAScrambledFileKeepsItScrambled) {
    const QString path = root() + "/keep.ndf4s";
    ASSERT_TRUE(files->SaveLinks({{}, {"A", "u", ""}}, path, true, false));
    // A plain save to a name ending in s still writes it scrambled, and the new content replaces
    // the old.
    ASSERT_TRUE(files->SaveLinks({{}, {"B", "u", ""}}, path, false, false));
    EXPECT_TRUE(DataFiles::IsScrambled(path));
    LinksList back;
    EXPECT_EQ(files->LoadLinks(back, path), 2);
    EXPECT_EQ(back[2].name, "B");
}

TEST_F(LinksTest, NoKeyWritesNothing) {
    // A folder at the key's path means no key can be read or made. The save fails without touching
    // old.ndf4s or writing old.ndf4, and records no error code.
    QDir().mkpath(root() + "/scramble.key"); // the key file cannot be read or created
    const QString old = writeFile("old.ndf4s", "old");
    EXPECT_FALSE(files->SaveLinks({{}, {"A", "u", ""}}, old, true, false));
    EXPECT_EQ(read(old), "old");
    EXPECT_FALSE(QFile::exists(root() + "/old.ndf4"));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(LinksTest, AFailedSaveIsReportedAndLeavesNothing) {
    // A plain save and a scrambled save into a missing folder each record 010E, and neither
    // creates the folder.
    EXPECT_FALSE(files->SaveLinks({{}}, root() + "/missing/x.ndf4", false, false));
    EXPECT_FALSE(files->SaveLinks({{}}, root() + "/missing/x.ndf4s", true, false));
    EXPECT_EQ(errors, (QStringList{"010E", "010E"}));
    EXPECT_FALSE(QFileInfo::exists(root() + "/missing"));
}

TEST_F(LinksTest, SaveWithoutAFile) {
    const LinksList list = {{}, {"A", "u", ""}};
    // Asked, and No.
    messages.answer(MessageBox::AnswerNo);
    EXPECT_FALSE(files->SaveLinks(list, "", false, true));
    EXPECT_EQ(
        messages.lastText(),
        "You don't have a Link file loaded.\nWould you like to save this Link in\na Link file?");
    EXPECT_EQ(messages.shown().last().buttons, MessageBox::YesNo);
    // Answering No ends the save without opening the file dialog.
    EXPECT_TRUE(dialog.requests.isEmpty());
    // Not asked; the dialog is cancelled.
    messages.clear();
    EXPECT_FALSE(files->SaveLinks(list, "", false, false));
    EXPECT_TRUE(messages.shown().isEmpty());
    ASSERT_EQ(dialog.requests.size(), 1);
    // A file chosen; not made the default: the header says it is an alternate file.
    dialog.answer(root() + "/alt.ndf4");
    messages.answer(MessageBox::AnswerNo);
    ASSERT_TRUE(files->SaveLinks(list, "", false, false));
    EXPECT_EQ(messages.lastText(), "Use this Link file as your\nDefault Link file?");
    EXPECT_TRUE(
        read(root() + "/alt.ndf4")
            .startsWith("Quorvex Kelvane Browser <User Links for Default> (alternate file)\r\n"));
    // Declining the offer keeps the default file as it was.
    EXPECT_EQ(files->defaultLinksFile(), defaultFile());
}

TEST_F(LinksTest, ChooseLinksFile) {
    const QString plainMessage = "Your Links file will be saved with the default extension\n"
                                 "for Kelvane Links (.ndf4).";
    const QString sealedMessage = "Your Links file will be saved with the default extension\n"
                                  "for Kelvane Encrypted Links (.ndf4s).";
    // chosen is the dialog's answer and result is what ChooseLinksFile returns, ending in ndf4 or
    // ndf4s by the scrambled flag. A .ndf4, .ndf or .ndf4s extension is swapped without a message.
    // Any other extension, or none, gets the proper one appended along with a message. The dot in
    // d.x belongs to the folder, so that name has no extension. .NDF4S in capitals counts as
    // foreign. An empty answer gives an empty result and no message.
    struct Case {
        bool scrambled;
        QString chosen, result, message;
    } cases[] = {
        {false, "/d/a.ndf4", "/d/a.ndf4", ""},
        {false, "/d/a.ndf", "/d/a.ndf4", ""},
        {false, "/d/a.ndf4s", "/d/a.ndf4", ""},
        {false, "/d/a.txt", "/d/a.ndf4", plainMessage},
        {false, "/d.x/a", "/d.x/a.ndf4", plainMessage},
        {true, "/d/a.ndf4", "/d/a.ndf4s", ""},
        {true, "/d/a.NDF4S", "/d/a.ndf4s", sealedMessage},
        {false, "", "", ""},
    };
    for (const Case& c : cases) {
        messages.clear();
        dialog.answer(c.chosen);
        EXPECT_EQ(files->ChooseLinksFile(c.scrambled), c.result) << qPrintable(c.chosen);
        EXPECT_EQ(messages.lastText(), c.message) << qPrintable(c.chosen);
    }
    // Requests come in case order, so r[5] is the first scrambled case.
    const auto& r = dialog.requests;
    EXPECT_EQ(r[0].title, "Save to Link File As...");
    EXPECT_EQ(r[0].filter, "Link Files (*.ndf4)|*.ndf4|All Files (*.*)|*.*|");
    EXPECT_EQ(r[0].defaultExtension, "ndf4");
    EXPECT_EQ(r[5].filter, "Encrypted Link Files (*.ndf4s)|*.ndf4s|All Files (*.*)|*.*|");
    EXPECT_EQ(r[5].defaultExtension, "ndf4s");
    EXPECT_TRUE(r[0].save);

    files->ChooseLinksFileToOpen();
    EXPECT_FALSE(dialog.requests.last().save);
    EXPECT_EQ(dialog.requests.last().title, "Choose a Link File to Open");
    EXPECT_EQ(dialog.requests.last().filter,
              "Link Files (*.ndf4; *.ndf4s; *.qvx)|*.ndf4;*.ndf4s;*.qvx|All Files (*.*)|*.*|");
    // QtNameFilters turns the pipe-separated list into Qt's form: semicolons become spaces and *.*
    // becomes *.
    EXPECT_EQ(QtNameFilters(dialog.requests.last().filter),
              (QStringList{"Link Files (*.ndf4 *.ndf4s *.qvx)", "All Files (*)"}));
}

TEST_F(LinksTest, OfferDefaultLinksFile) {
    const QString other = root() + "/Other.ndf4";
    // Offering the file that is already the default asks nothing.
    files->OfferDefaultLinksFile(defaultFile(), true);
    EXPECT_TRUE(messages.shown().isEmpty());

    messages.answer(MessageBox::AnswerNo);
    // With false, No leaves the current file as it was. With true, the file becomes current even
    // on No, while the default file and the stored setting stay unchanged.
    files->OfferDefaultLinksFile(other, false);
    EXPECT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().last().icon, MessageBox::Question);
    EXPECT_EQ(files->currentLinksFile(), defaultFile());
    messages.answer(MessageBox::AnswerNo);
    files->OfferDefaultLinksFile(other, true);
    EXPECT_EQ(files->currentLinksFile(), other);
    EXPECT_EQ(files->defaultLinksFile(), defaultFile());
    EXPECT_FALSE(get(userKey, "User Links File").isValid());

    // Yes makes the file the default and stores it in the setting.
    messages.answer(MessageBox::AnswerYes);
    files->OfferDefaultLinksFile(other, false);
    EXPECT_EQ(files->defaultLinksFile(), other);
    EXPECT_EQ(get(userKey, "User Links File"), QVariant(other));
    // Paths differ by letter case.
    messages.clear();
    // The case-different path is not treated as the default just set, so the question is asked
    // again.
    files->OfferDefaultLinksFile(root() + "/other.ndf4", false);
    EXPECT_EQ(messages.shown().size(), 1);
}

TEST_F(LinksTest, ThousandsOfLinksAndForeignBytesRoundTrip) {
    // Entry 0 plus 3000 links with non-ASCII names are saved and loaded back, with 3001 as the
    // last index.
    LinksList list(1);
    for (int i = 1; i <= 3000; ++i)
        list.append(
            {QString::fromUtf8("Σύνδεσμος %1").arg(i), "http://x/" + QString::number(i), ""});
    const QString path = root() + "/many.ndf4";
    ASSERT_TRUE(files->SaveLinks(list, path, false, false));
    LinksList back;
    ASSERT_EQ(files->LoadLinks(back, path), 3001);
    EXPECT_EQ(back.mid(1), list);

    QByteArray odd = kTwoLinks;
    // Bytes that are not valid UTF-8 replace part of one name.
    odd.replace("One", "O\x81\xaa\xffne");
    const QString oddPath = writeFile("odd.ndf4", odd);
    ASSERT_EQ(files->LoadLinks(back, oddPath), 3);
    ASSERT_TRUE(files->SaveLinks(back, root() + "/odd2.ndf4", false, false));
    // Bytes of an older file that are not UTF-8 are read as windows-1253 and written as UTF-8.
    EXPECT_TRUE(read(root() + "/odd2.ndf4").contains("nme=O\xC2\x81\xC2\xAA\xC3\xBFne"));
    LinksList again;
    files->LoadLinks(again, root() + "/odd2.ndf4");
    // The file written as UTF-8 reads back to the same name.
    EXPECT_TRUE(again.contains(back[1])) << back[1].name.toStdString();
}

TEST_F(LinksTest, ABuiltInFileThatCannotBeWrittenLoadsNothing) {
    // A file named prog blocks the program folder, so the built-in default cannot be written. The
    // load gives nothing, reports NoDefaultFile and shows an error message.
    QDir(programDir()).removeRecursively();
    writeFile("prog", "not a folder");
    LinksList list;
    EXPECT_EQ(files->LoadLinks(list, defaultFile()), 0);
    EXPECT_EQ(files->lastLoadResult(), LinksFiles::LoadResult::NoDefaultFile);
    EXPECT_TRUE(messages.lastText().startsWith("An unexpected error has occurred."));
}

TEST_F(LinksTest, AFullDiskKeepsTheOldFileAndSaysSo) {
    const LinksList list = {{}, {"A", "http://a.example/", "tip"}};
    const QString plain = writeFile("old.ndf4", "the old plain file");
    const QString sealed = root() + "/old.ndf4s";
    ASSERT_TRUE(files->SaveLinks(list, sealed, true, false));
    const QByteArray sealedBefore = read(sealed);
    const QStringList before = filesIn(root());
    for (const bool scrambled : {false, true}) {
        const QString path = scrambled ? sealed : plain;
        const QByteArray old = read(path);
        errors.clear();
        {
            // The limit lives only inside this block, so the checks after it read files normally.
            FileSizeLimit full(16);
            EXPECT_FALSE(files->SaveLinks(list, path, scrambled, false)) << scrambled;
        }
        EXPECT_EQ(read(path), old) << scrambled;
        EXPECT_EQ(errors, QStringList({"010E"})) << scrambled;
        // No partial or working file is left beside the old one.
        EXPECT_EQ(filesIn(root()), before) << scrambled;
    }
    EXPECT_EQ(read(sealed), sealedBefore);

    // The built-in file is not left behind empty.
    LinksList loaded;
    {
        FileSizeLimit full(16);
        // Under the limit the built-in default cannot be written, and the program folder is left
        // empty rather than holding a cut file.
        EXPECT_EQ(files->LoadLinks(loaded, defaultFile()), 0);
    }
    EXPECT_EQ(files->lastLoadResult(), LinksFiles::LoadResult::NoDefaultFile);
    EXPECT_TRUE(messages.lastText().startsWith(
        "An unexpected error has occurred. The\nfollowing file was not found:\n\n"));
    EXPECT_EQ(filesIn(programDir()), QStringList());
}
