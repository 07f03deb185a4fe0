// The client against libcurls that a machine may have instead of a sound
// one. Each runs in a probe process of its own (curl_probe), which finds the
// stand-in first: whatever it meets, every request fails with a message that
// says why, nothing is fetched unguarded, and the process carries on.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

namespace {

struct BrokenCurl {
    const char* what;
    const char* folder;  // below the stand-ins' folder
    const char* cause;   // in every failure message
};

const BrokenCurl kBrokenCurls[] = {
    // Bound lazily, this one loaded and the process ended at its first
    // request, with the loader's "symbol lookup error".
    {"one of its functions calls a function no library has", "unresolved",
     "libcurl could not be loaded: " FAKE_CURL_DIR "/unresolved/libcurl.so.4: undefined symbol: "
     "omen_fake_curl_function_nobody_has"},
    {"the file is not a library", "not_a_library", "libcurl could not be loaded"},
    // Its requests would go to any scheme a redirect names.
    {"it does not know the options that keep requests to http and https", "no_protocol_limit",
     "libcurl refused CURLOPT_PROTOCOLS_STR"},
};

TEST(CurlLoading, ABrokenOrOldLibcurlFailsEveryRequestAndNothingElse) {
    for (const BrokenCurl& broken : kBrokenCurls) {
        SCOPED_TRACE(broken.what);
        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LD_LIBRARY_PATH"),
                   QStringLiteral(FAKE_CURL_DIR "/") + QString::fromLatin1(broken.folder));
        probe.setProcessEnvironment(env);
        probe.start(QStringLiteral(CURL_PROBE), {QStringLiteral("http://127.0.0.1:1/list")});
        ASSERT_TRUE(probe.waitForFinished(30000));
        const QString out = QString::fromUtf8(probe.readAllStandardOutput());
        const QString err = QString::fromUtf8(probe.readAllStandardError());
        EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << err.toStdString();
        EXPECT_EQ(probe.exitCode(), 0) << err.toStdString();
        // The second request finds no session half set up by the first.
        const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
        EXPECT_EQ(lines.size(), 2) << out.toStdString() << err.toStdString();
        for (const QString& line : lines) {
            EXPECT_TRUE(line.startsWith(u"failed HTTP GET http://127.0.0.1:1/list failed: "))
                << line.toStdString();
            EXPECT_TRUE(line.contains(QString::fromUtf8(broken.cause))) << line.toStdString();
        }
    }
}

}  // namespace
