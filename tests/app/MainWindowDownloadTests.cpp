/*
 * Tests the main window's firmware-image download against a LoopbackHttpServer that the test
 * starts, whose base URL replaces the firmware base-URL environment variable. Each test calls
 * serve before start, so the download the window begins reaches that server. TearDown shuts the
 * application down first, then restores the variable and destroys the server. The cases cover an
 * image equal to the device's version, a 404, a result that arrives after the application is gone,
 * a device reporting 0.0.0 with an unknown model, and an older device offered the update once per
 * connection.
 */
#include "MainWindowTestFixture.h"

#include "platform/Platform.h"
#include "tests/update/LoopbackHttpServer.h"
#include "update/FirmwareImage.h"

#include <cstdlib>

/** The main window with its download pointed at a server of the test's own. */
class MainWindowDownloadTest  : public MainWindowTest
{
protected:
    // The lambda ignores the requested path and copies the response, so every request gets the
    // same reply.
    void serve (LoopbackHttpServer::Response response)
    {
        server = std::make_unique<LoopbackHttpServer> ([response] (const juce::String&) { return response; });
        // The earlier value is kept so that TearDown can put it back for later tests.
        previousBaseUrl = juce::SystemStats::getEnvironmentVariable (firmware::image::baseUrlVariable, {});
        ::setenv (firmware::image::baseUrlVariable, server->getBaseUrl().toRawUTF8(), 1);
    }

    void TearDown() override
    {
        // The application goes first, so its download is stopped before the server it talks to is
        // destroyed.
        MainWindowTest::TearDown();
        ::setenv (firmware::image::baseUrlVariable, previousBaseUrl.toRawUTF8(), 1);
        server = nullptr;
    }

    // The body comes from imageWithVersion with these numbers; image (1, 0, 9) is read back by the
    // window as version 1.0.9.
    static LoopbackHttpServer::Response image (juce::uint8 major, juce::uint8 minor, juce::uint8 patch)
    {
        LoopbackHttpServer::Response r;
        r.body = LoopbackHttpServer::imageWithVersion (2048, major, minor, patch);
        return r;
    }

    std::unique_ptr<LoopbackHttpServer> server;
    juce::String previousBaseUrl;
};

TEST_F (MainWindowDownloadTest, AStoredImageGivesItsVersionAndIsGoneAfterTheWindow)
{
    serve (image (1, 0, 9));
    start (true);
    EXPECT_TRUE (window->isDownloadPending());

    ASSERT_TRUE (runUntil ([this] { return ! window->isDownloadPending(); }, 5000));
    EXPECT_EQ (window->getImageVersion(), (firmware::Version { "1", "0", "9" }));
    EXPECT_TRUE (firmware::storedImageFile().existsAsFile());

    // The device reports 1.0.9 as well: not newer, and the panel would show 1.0.9.
    ASSERT_TRUE (runUntil ([this] { return statusText() == "Linked"; }, 6000));
    EXPECT_FALSE (window->getVersionComparison().newer);
    EXPECT_EQ (window->getVersionComparison().shown.toString(), "1.0.9");
    // Equal versions are not newer, so no update panel is requested.
    EXPECT_EQ (window->getUpdatePanelRequestCount(), 0);

    app->shutdown();
    // Shutting the application down deletes the stored image file.
    EXPECT_FALSE (firmware::storedImageFile().exists());
}

TEST_F (MainWindowDownloadTest, AFailedDownloadDropsThePendingOfferOfThisConnection)
{
    LoopbackHttpServer::Response notFound;
    notFound.status = 404;
    serve (notFound);

    // Patch 6 makes the device 1.0.6, older than the image would be, yet with no image there is
    // nothing to offer.
    zrv51sim::DeviceState old;
    old.firmwarePatch = 6;
    start (true, old);

    // After the 404 the image version stays zero while the download still counts as pending, and
    // nothing is stored.
    ASSERT_TRUE (runUntil ([this] { return window->getImageVersion().isZero(); }, 5000));
    EXPECT_TRUE (window->isDownloadPending());
    EXPECT_FALSE (firmware::storedImageFile().exists());

    ASSERT_TRUE (runUntil ([this] { return statusText() == "Linked"; }, 6000));
    // An extra second of messages after linking gives any offer time to appear; none may.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (1000);
    EXPECT_EQ (window->getDeviceVersionText(), "1.0.6");
    EXPECT_EQ (window->getUpdatePanelRequestCount(), 0);
}

TEST_F (MainWindowDownloadTest, AResultThatArrivesAfterTheWindowIsGoneChangesNothing)
{
    serve (image (1, 0, 9));
    // Unplugged, so only the download job runs.
    start (false);

    // Let the job finish and post its result without giving the message loop a turn.
    for (int i = 0; i < 100 && server->getRequestedPaths().isEmpty(); ++i)
        juce::Thread::sleep (20);

    // The job posts its result while the message thread sleeps here, so the result stays queued.
    juce::Thread::sleep (300);

    app->shutdown();
    // The application is destroyed before the loop runs, so the queued result is delivered with no
    // window.
    app.reset();
    EXPECT_FALSE (firmware::storedImageFile().exists());

    // The queued result finds no window.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    EXPECT_EQ (getMainComponent(), nullptr);
}

TEST_F (MainWindowDownloadTest, ADeviceThatReportsNoVersionAndNoModelStillShowsAsLinked)
{
    serve (image (1, 0, 9));

    zrv51sim::DeviceState unknown;
    // All three version fields at zero give the version text 0.0.0.
    unknown.firmwareMajor = unknown.firmwareMinor = unknown.firmwarePatch = 0;
    unknown.modelWord = 0x1234;     // neither of the two model words: the model code stays 0
    start (true, unknown);

    ASSERT_TRUE (runUntil ([this] { return ! window->isDownloadPending(); }, 5000));
    EXPECT_TRUE (runUntil ([this] { return statusText() == "Linked"; }, 6000));
    EXPECT_EQ (window->getDeviceModelCode(), 0);
    EXPECT_EQ (window->getDeviceVersionText(), "0.0.0");
    EXPECT_TRUE (child ("statusLinkedIcon").isVisible());
    EXPECT_EQ (window->getUpdatePanelRequestCount(), 0);
}

TEST_F (MainWindowDownloadTest, OldFirmwareIsOfferedTheUpdateOncePerConnection)
{
    serve (image (1, 0, 9));

    zrv51sim::DeviceState old;
    old.firmwarePatch = 6;
    start (true, old);

    ASSERT_TRUE (runUntil ([this] { return window->getUpdatePanelRequestCount() == 1; }, 8000));
    EXPECT_TRUE (window->getVersionComparison().newer);
    EXPECT_EQ (window->getVersionComparison().shown.toString(), "1.0.9");
    // Requesting the panel clears the pending offer.
    EXPECT_FALSE (window->getMainComponent()->hasPendingUpdateOffer());

    // Another second of messages shows the offer is not repeated on the same connection.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (1000);
    EXPECT_EQ (window->getUpdatePanelRequestCount(), 1);

    // Unplugging and replugging makes a new connection, which gets its own offer and raises the
    // count to 2.
    zrv51sim::unplug();
    ASSERT_TRUE (runUntil ([this] { return statusText() == "No Link"; }, 3000));
    zrv51sim::plug();
    ASSERT_TRUE (runUntil ([this] { return window->getUpdatePanelRequestCount() == 2; }, 8000));
}
