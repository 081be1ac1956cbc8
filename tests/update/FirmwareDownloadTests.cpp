/*
 * Tests the firmware download against a local HTTP server and a local TLS server. The checks are
 * that only a whole image within the size limit is stored and its version read, that every failed
 * or refused answer leaves no file behind, and that the job gives up waiting or retrying as soon
 * as it is asked to exit. The DownloadTest fixture gives each test a fresh folder, a target file
 * in it, a logger that captures the download's messages, an exit flag the download polls, and
 * short pauses. Its helpers run the download on the test thread while a second thread raises the
 * exit flag and time how long the download then takes to return.
 */
#include <gtest/gtest.h>

#include "LoopbackHttpServer.h"
#include "update/FirmwareDownload.h"
#include "update/FirmwareImage.h"

#include <thread>

using firmware::Version;

namespace
{
    /** Collects the debugger lines the download writes. */
    struct CapturedLog  : public juce::Logger
    {
        // While this object lives every juce::Logger message goes to it; the destructor clears the
        // current logger, so no message reaches it after the fixture is gone.
        CapturedLog()            { juce::Logger::setCurrentLogger (this); }
        ~CapturedLog() override  { juce::Logger::setCurrentLogger (nullptr); }

        void logMessage (const juce::String& message) override
        {
            // The download logs while another thread calls count, so both sides take the same
            // lock.
            const std::lock_guard<std::mutex> lock (mutex);
            lines.add (message);
        }

        // Counts whole-line matches only, which is why callers include the trailing newline that
        // some messages carry, as in "downloaded ok\n".
        int count (const juce::String& line) const
        {
            const std::lock_guard<std::mutex> lock (mutex);
            int n = 0;
            for (const auto& l : lines)
                n += l == line ? 1 : 0;
            return n;
        }

        mutable std::mutex mutex;
        juce::StringArray lines;
    };

    struct DownloadTest  : public ::testing::Test
    {
        juce::TemporaryFile folder;
        juce::File target;
        CapturedLog log;
        // Written by the asker thread and read through the download's exit callback, so it has to
        // be atomic.
        std::atomic<bool> exitRequested { false };
        firmware::DownloadTiming timing;

        // The temporary file only names a path; making it a folder gives the download a place to
        // store the target under its real image name. Both pauses are shortened to 100 ms so
        // retrying tests end quickly.
        DownloadTest()
        {
            folder.getFile().createDirectory();
            target = folder.getFile().getChildFile (firmware::image::fileName);
            timing.retryPauseMs = 100;
            timing.progressPauseMs = 100;
        }

        // Removes the folder with anything the download left in it.
        ~DownloadTest() override   { folder.getFile().deleteRecursively(); }

        // A missing result means the download ended without a finished transfer, as on an exit
        // request or an empty address; a failed transfer gives a result with succeeded false.
        std::optional<firmware::DownloadResult> download (const juce::String& baseUrl)
        {
            return firmware::downloadImage (firmware::imageUrlFor (baseUrl), target,
                                            [this] { return exitRequested.load(); }, timing);
        }

        /** Runs the download, asks it to exit after askAfterMs, and gives how long it
            took to return after being asked. */
        double downloadAndAbandon (const juce::String& baseUrl, int askAfterMs,
                                   std::optional<firmware::DownloadResult>& result)
        {
            std::atomic<double> askedAt { 0 };
            // The file snapshot is taken before the exit flag is raised, so it shows what was
            // stored while the transfer was still waiting.
            std::thread asker ([&] {
                juce::Thread::sleep (askAfterMs);
                filesWhileRunning = storedFiles();
                askedAt = juce::Time::getMillisecondCounterHiRes();
                exitRequested = true;
            });
            result = download (baseUrl);
            const auto returnedAt = juce::Time::getMillisecondCounterHiRes();
            asker.join();
            // askedAt is read only after the join, when the asker has surely written it; if the
            // download returned before being asked, the difference is negative.
            return returnedAt - askedAt.load();
        }

        /** Like downloadAndAbandon, but asks the job to exit once it has logged the given
            number of failed attempts (however long they take on a busy machine). */
        double downloadAndAbandonAfterRetries (const juce::String& baseUrl, int attempts,
                                               std::optional<firmware::DownloadResult>& result)
        {
            std::atomic<double> askedAt { 0 };
            std::thread asker ([&] {
                // The 20 second cap makes sure the exit is still asked for when the expected
                // failures are never logged, so the test cannot hang.
                const auto end = juce::Time::getMillisecondCounter() + 20000;
                while (log.count ("downloadtask could not be created\n") < attempts && juce::Time::getMillisecondCounter() < end)
                    juce::Thread::sleep (5);
                askedAt = juce::Time::getMillisecondCounterHiRes();
                exitRequested = true;
            });
            result = download (baseUrl);
            const auto returnedAt = juce::Time::getMillisecondCounterHiRes();
            asker.join();
            return returnedAt - askedAt.load();
        }

        /** The files in the download's folder. */
        juce::StringArray storedFiles() const
        {
            juce::StringArray names;
            for (const auto& f : folder.getFile().findChildFiles (juce::File::findFiles, false))
                names.add (f.getFileName());
            return names;
        }

        juce::StringArray filesWhileRunning;

        // Binding to port 0 lets the system pick a free port; closing the listener leaves nothing
        // there, so a connection to the returned address is refused.
        static juce::String unusedPort()
        {
            juce::StreamingSocket probe;
            probe.createListener (0, "127.0.0.1");
            const auto port = probe.getBoundPort();
            probe.close();
            return "http://127.0.0.1:" + juce::String (port);
        }
    };
}

TEST_F (DownloadTest, AWholeImageIsStoredAndItsVersionRead)
{
    // Stale content in the target: the later byte comparison shows it was replaced, not appended
    // to or kept.
    target.replaceWithText ("an older copy");

    LoopbackHttpServer server ([] (const juce::String&) {
        LoopbackHttpServer::Response r;
        r.body = LoopbackHttpServer::imageWithVersion (70000, 0x01, 0x00, 0x09);   // spans several buffers
        return r;
    });

    const auto result = download (server.getBaseUrl());

    ASSERT_TRUE (result.has_value());
    EXPECT_TRUE (result->succeeded);
    EXPECT_EQ (result->imageVersion, (Version { "1", "0", "9" }));
    // Exactly one request, for the path imageUrlFor builds from the base address and the encoded
    // image name.
    EXPECT_EQ (server.getRequestedPaths(),
               juce::StringArray { "/upgrade/RV51/%28RV51%29%20MCU%20V1.0.9_2024-07-01_Rev0.bin" });

    juce::MemoryBlock stored;
    ASSERT_TRUE (target.loadFileAsData (stored));
    EXPECT_EQ (stored, LoopbackHttpServer::imageWithVersion (70000, 0x01, 0x00, 0x09));

    EXPECT_EQ (log.count ("downloaded ok\n"), 1);
    // Each part of the version is logged once as its own line, without a trailing newline.
    EXPECT_EQ (log.count ("x=1"), 1);
    EXPECT_EQ (log.count ("y=0"), 1);
    EXPECT_EQ (log.count ("z=9"), 1);
}

TEST_F (DownloadTest, AnswersThatAreNotAWholeImageLeaveNoImageBehind)
{
    // The truncated case declares 4000 bytes and sends 500; the short case sends 90 bytes, one
    // fewer than the 91 the version needs.
    const struct { const char* what; int status; int size; juce::int64 declared; } cases[] {
        { "not found", 404, 120, -1 },
        { "server error", 500, 0, -1 },
        { "redirect", 302, 0, -1 },
        { "truncated body", 200, 500, 4000 },
        { "too short to hold a version", 200, 90, -1 },
        { "empty body", 200, 0, -1 },
    };

    for (const auto& c : cases)
    {
        // A good copy from an earlier run must not survive as if it had just arrived.
        target.replaceWithData (LoopbackHttpServer::imageWithVersion (200, 1, 0, 9).getData(), 200);

        LoopbackHttpServer server ([&c] (const juce::String&) {
            LoopbackHttpServer::Response r;
            r.status = c.status;
            r.body = LoopbackHttpServer::imageWithVersion (c.size, 1, 0, 9);
            r.declaredLength = c.declared;
            return r;
        });

        const auto result = download (server.getBaseUrl());

        ASSERT_TRUE (result.has_value()) << c.what;
        EXPECT_FALSE (result->succeeded) << c.what;
        EXPECT_EQ (result->imageVersion, (Version { "0", "0", "0" })) << c.what;
        // The earlier good copy has to be gone as well, so the folder must be empty.
        EXPECT_TRUE (storedFiles().isEmpty()) << c.what << ": " << storedFiles().joinIntoString (", ");
        // A server that answers, however badly, ends the download at once; only connection and
        // storage failures are retried.
        EXPECT_EQ (server.getRequestedPaths().size(), 1) << c.what << ": a failed transfer is not retried";
    }
}

TEST_F (DownloadTest, ABodyPastTheLimitIsStoppedAndNothingKept)
{
    // Passed as the last argument of downloadImage, this limit replaces the default maximum size.
    constexpr int limit = 100000;

    // Exactly limit bytes are accepted with or without a length; an announced limit + 1 is refused
    // before reading, and a body without a length that runs to 4 × limit is stopped while reading.
    const struct { const char* what; int size; bool sendLength; bool stored; } cases[] {
        { "declared, at the limit", limit, true, true },
        { "no length, at the limit", limit, false, true },
        { "declared, one byte more", limit + 1, true, false },
        { "no length, running on", 4 * limit, false, false },
    };

    for (const auto& c : cases)
    {
        target.deleteFile();

        LoopbackHttpServer server ([&c] (const juce::String&) {
            LoopbackHttpServer::Response r;
            r.body = LoopbackHttpServer::imageWithVersion (c.size, 1, 0, 9);
            r.sendLength = c.sendLength;
            return r;
        });

        const auto result = firmware::downloadImage (firmware::imageUrlFor (server.getBaseUrl()), target,
                                                     [] { return false; }, timing, limit);

        ASSERT_TRUE (result.has_value()) << c.what;
        EXPECT_EQ (result->succeeded, c.stored) << c.what;
        EXPECT_EQ (target.getSize(), c.stored ? (juce::int64) limit : 0) << c.what;
        EXPECT_EQ (storedFiles().size(), c.stored ? 1 : 0) << c.what << ": " << storedFiles().joinIntoString (", ");
        EXPECT_EQ (result->imageVersion, c.stored ? (Version { "1", "0", "9" }) : (Version { "0", "0", "0" })) << c.what;
    }

    // Each stop says why.
    const auto logged = log.lines.joinIntoString ("\n");
    // Only the two refused cases log a failure; 100001 in the first reason is the limit plus one
    // byte.
    EXPECT_EQ (log.count ("download failed\n"), 2);
    EXPECT_TRUE (logged.contains ("firmware download stopped: the server announces 100001 bytes")) << logged;
    EXPECT_TRUE (logged.contains ("firmware download stopped: the body runs on past the limit")) << logged;
}

TEST_F (DownloadTest, AnUnreachableServerIsRetriedUntilTheJobMustExit)
{
    std::optional<firmware::DownloadResult> result;
    // With nothing listening on the port, each connection attempt is refused and logged; the exit
    // is asked for after two.
    const auto afterAsking = downloadAndAbandonAfterRetries (unusedPort(), 2, result);

    // No result, because the job ended on the exit request and never finished a transfer.
    EXPECT_FALSE (result.has_value());
    EXPECT_GE (log.count ("downloadtask could not be created\n"), 2);
    EXPECT_FALSE (target.exists());
    // With 100 ms retry pauses a prompt return takes far less than 2 seconds.
    EXPECT_LT (afterAsking, 2000.0) << "the retry pause must give way to the exit request";
}

TEST_F (DownloadTest, AServerThatNeverAnswersDoesNotHoldUpTheExit)
{
    // Long enough that waiting for the stream's own time-out would show.
    timing.connectTimeoutMs = 60000;

    // The server accepts the request and never answers, so the transfer stays waiting.
    LoopbackHttpServer server ([] (const juce::String&) {
        LoopbackHttpServer::Response r;
        r.hang = true;
        return r;
    });

    std::optional<firmware::DownloadResult> result;
    // After 600 ms the transfer is waiting on the silent server, not retrying.
    const auto afterAsking = downloadAndAbandon (server.getBaseUrl(), 600, result);

    EXPECT_FALSE (result.has_value());
    // A single request: the hanging one is still open when the exit is asked for.
    EXPECT_EQ (server.getRequestedPaths().size(), 1);
    EXPECT_FALSE (filesWhileRunning.contains (firmware::image::fileName)) << "no image while the transfer waits";
    EXPECT_TRUE (storedFiles().isEmpty()) << storedFiles().joinIntoString (", ");
    EXPECT_LT (afterAsking, 5000.0) << "the transfer was waited out instead of cancelled";
}

TEST_F (DownloadTest, NoAddressMeansNoDownload)
{
    // An empty address gives no result at all, without a request.
    EXPECT_FALSE (firmware::downloadImage ({}, target, [] { return false; }, timing).has_value());
}

TEST_F (DownloadTest, AnUnwritableTargetIsRetriedLikeAnUnreachableServer)
{
    LoopbackHttpServer server ([] (const juce::String&) { return LoopbackHttpServer::Response {}; });
    // A plain file where the folder should be: nothing can be stored below it.
    const auto blocker = folder.getFile().getChildFile ("not-a-folder");
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    // The target lies below a plain file, so its folder cannot be created and nothing can be
    // stored.
    target = blocker.getChildFile (firmware::image::fileName);

    std::optional<firmware::DownloadResult> result;
    downloadAndAbandonAfterRetries (server.getBaseUrl(), 2, result);

    EXPECT_FALSE (result.has_value());
    EXPECT_GE (log.count ("downloadtask could not be created\n"), 2);
    // No request was made: the target is checked before anything is fetched, and the failure is
    // logged like an unreachable server.
    EXPECT_TRUE (server.getRequestedPaths().isEmpty()) << "nothing is fetched that could not be stored";
}

TEST_F (DownloadTest, AServerWithAnUntrustedCertificateIsNotUsed)
{
    // A local TLS server with a self-signed certificate: the download must refuse the
    // handshake (and so retry as for an unreachable server), never fetch from it.
    const auto openssl = juce::File ("/usr/bin/openssl");

    if (! openssl.existsAsFile())
        GTEST_SKIP() << "openssl is not installed";

    const auto key = folder.getFile().getChildFile ("key.pem");
    const auto cert = folder.getFile().getChildFile ("cert.pem");

    juce::ChildProcess makeCert;
    ASSERT_TRUE (makeCert.start (juce::StringArray { openssl.getFullPathName(), "req", "-x509", "-newkey", "rsa:2048",
                                                     "-nodes", "-keyout", key.getFullPathName(), "-out",
                                                     cert.getFullPathName(), "-days", "1", "-subj", "/CN=127.0.0.1",
                                                     "-addext", "subjectAltName=IP:127.0.0.1" }));
    makeCert.readAllProcessOutput();
    ASSERT_TRUE (cert.existsAsFile());

    // Keeps only the port number of the free address.
    const auto port = unusedPort().fromLastOccurrenceOf (":", false, false);
    juce::ChildProcess tlsServer;
    // With -www the server answers an HTTP request with a status page, so a handshake the client
    // accepted would lead to a fetch.
    ASSERT_TRUE (tlsServer.start (juce::StringArray { openssl.getFullPathName(), "s_server", "-accept",
                                                      "127.0.0.1:" + port, "-cert", cert.getFullPathName(),
                                                      "-key", key.getFullPathName(), "-www" }));

    // Wait until it listens.
    bool listening = false;
    // Up to 100 tries of at most 100 ms each plus a 50 ms pause, about 15 seconds in all.
    for (int i = 0; i < 100 && ! listening; ++i)
    {
        juce::StreamingSocket probe;
        listening = probe.connect ("127.0.0.1", port.getIntValue(), 100);
        if (! listening)
            juce::Thread::sleep (50);
    }
    ASSERT_TRUE (listening);

    std::optional<firmware::DownloadResult> result;
    downloadAndAbandonAfterRetries ("https://127.0.0.1:" + port, 1, result);

    // The server is killed first so that reading its output ends.
    tlsServer.kill();
    const auto serverLog = tlsServer.readAllProcessOutput();

    EXPECT_FALSE (result.has_value());
    EXPECT_GE (log.count ("downloadtask could not be created\n"), 1);
    EXPECT_FALSE (target.exists());
    // The server logs this alert when the client rejects its certificate during the handshake.
    EXPECT_TRUE (serverLog.contains ("unknown ca")) << serverLog;
}

TEST_F (DownloadTest, ACancelFromAnotherThreadNeverOverlapsTheTransfersOwnCallsOnTheStream)
{
    // The download job cancels its transfer from its own thread (at exit, through the
    // transfer's destructor) while the transfer thread reads the outcome of its connect
    // or copies the body. Under ThreadSanitizer an overlap of the stream's cancel with
    // those calls shows as a data race; elsewhere every case must still end cleanly.
    std::atomic<int> served { 0 };
    // A 4 MiB body takes long enough to read that some cancels land in the middle of it.
    LoopbackHttpServer server ([&] (const juce::String&) {
        ++served;
        LoopbackHttpServer::Response r;
        r.body.setSize (4 * 1024 * 1024, true);   // long enough to be cancelled mid-body
        return r;
    });

    // A refused port makes cancels meet a failing connect; the live server makes them meet a
    // connect or a body copy.
    for (const auto& base : { unusedPort(), server.getBaseUrl() })
    {
        for (int i = 0; i < 20; ++i)
        {
            firmware::FirmwareTransfer transfer (firmware::imageUrlFor (base), target, 2000,
                                                 firmware::image::maximumDownloadSize);
            std::thread canceller ([&transfer, i] {
                // Delays from 0 to 190 ms in 10 ms steps spread the cancel over every stage.
                juce::Thread::sleep (i * 10);  // at every stage: before, during and after the connect
                transfer.cancel();
            });
            // Joining first means the cancel has returned before the state is polled.
            canceller.join();

            // Each case gets 10 seconds to leave the connecting and transferring states.
            const auto end = juce::Time::getMillisecondCounter() + 10000;
            while (transfer.getState() == firmware::FirmwareTransfer::State::connecting
                   || transfer.getState() == firmware::FirmwareTransfer::State::transferring)
            {
                ASSERT_LT (juce::Time::getMillisecondCounter(), end) << base << ": the cancelled transfer did not end";
                juce::Thread::sleep (1);
            }

            // A loopback transfer may finish before the cancel reaches it: then it is whole.
            if (transfer.succeeded())
                EXPECT_EQ (target.getSize(), 4 * 1024 * 1024) << base;
            else
                EXPECT_FALSE (target.exists()) << base;

            // Deleting the target and checking the folder shows that no partial or temporary file
            // was left.
            target.deleteFile();
            EXPECT_TRUE (storedFiles().isEmpty()) << base << ": " << storedFiles().joinIntoString (", ");
        }
    }

    // At least one request reached the server, so the mid-body cases did run.
    EXPECT_GT (served.load(), 0);
}
