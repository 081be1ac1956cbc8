#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <mutex>

/**
    A small HTTP/1.1 server on 127.0.0.1 for the download tests. It answers each
    request with what the handler returns for the request's path: a status with a
    body, a body that stops short of its declared length, a body of no declared
    length (it ends with the connection), or no answer at all (the connection is held
    open until the server is destroyed).
*/
class LoopbackHttpServer  : private juce::Thread
{
public:
    struct Response
    {
        int status = 200;
        juce::MemoryBlock body;
        juce::int64 declaredLength = -1;   ///< Content-Length to claim; -1 = the body's size
        bool sendLength = true;            ///< false: no Content-Length, the body ends when the connection closes
        bool hang = false;                 ///< accept the request and never answer
    };

    using Handler = std::function<Response (const juce::String& path)>;

    explicit LoopbackHttpServer (Handler h)
        : juce::Thread ("Loopback HTTP server"), handler (std::move (h))
    {
        if (! listener.createListener (0, "127.0.0.1"))
            throw std::runtime_error ("cannot listen on 127.0.0.1");

        startThread();
    }

    ~LoopbackHttpServer() override
    {
        signalThreadShouldExit();
        listener.close();
        stopThread (5000);
    }

    int getPort() const                        { return listener.getBoundPort(); }
    juce::String getBaseUrl() const            { return "http://127.0.0.1:" + juce::String (getPort()); }

    juce::StringArray getRequestedPaths() const
    {
        const std::lock_guard<std::mutex> lock (pathLock);
        return requestedPaths;
    }

    /** Builds a body of the given size with the version bytes at 88, 89 and 90. */
    static juce::MemoryBlock imageWithVersion (int size, juce::uint8 major, juce::uint8 minor, juce::uint8 patch)
    {
        juce::MemoryBlock block ((size_t) size, true);

        for (int i = 0; i < size; ++i)
            block[(size_t) i] = (char) (i * 7 + 3);

        const juce::uint8 version[] { major, minor, patch };

        for (int i = 0; i < 3; ++i)
            if (88 + i < size)
                block[(size_t) (88 + i)] = (char) version[i];

        return block;
    }

private:
    void run() override
    {
        while (! threadShouldExit())
        {
            if (listener.waitUntilReady (true, 50) != 1)
                continue;

            std::unique_ptr<juce::StreamingSocket> connection (listener.waitForNextConnection());

            if (connection != nullptr)
                serve (std::move (connection));
        }
    }

    void serve (std::unique_ptr<juce::StreamingSocket> connection)
    {
        juce::String request;
        char buffer[1024];

        while (! request.contains ("\r\n\r\n") && ! threadShouldExit())
        {
            if (connection->waitUntilReady (true, 2000) != 1)
                return;

            const auto got = connection->read (buffer, (int) sizeof (buffer), false);

            if (got <= 0)
                return;

            request += juce::String (buffer, (size_t) got);
        }

        const auto path = request.upToFirstOccurrenceOf ("\r\n", false, false)
                                 .fromFirstOccurrenceOf (" ", false, false)
                                 .upToLastOccurrenceOf (" ", false, false);
        {
            const std::lock_guard<std::mutex> lock (pathLock);
            requestedPaths.add (path);
        }

        const auto response = handler (path);

        if (response.hang)
        {
            held.push_back (std::move (connection));
            return;
        }

        const auto length = response.declaredLength >= 0 ? response.declaredLength
                                                         : (juce::int64) response.body.getSize();
        juce::String head;
        head << "HTTP/1.1 " << response.status << " " << (response.status == 200 ? "OK" : "Status") << "\r\n"
             << "Content-Type: application/octet-stream\r\n"
             << (response.sendLength ? "Content-Length: " + juce::String (length) + "\r\n" : juce::String())
             << "Connection: close\r\n\r\n";

        connection->write (head.toRawUTF8(), (int) head.getNumBytesAsUTF8());

        if (response.body.getSize() > 0)
            connection->write (response.body.getData(), (int) response.body.getSize());

        connection->close();
    }

    Handler handler;
    juce::StreamingSocket listener;
    std::vector<std::unique_ptr<juce::StreamingSocket>> held;

    mutable std::mutex pathLock;
    juce::StringArray requestedPaths;
};
