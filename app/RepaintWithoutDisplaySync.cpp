#include "app/RepaintWithoutDisplaySync.h"

RepaintWithoutDisplaySync::RepaintWithoutDisplaySync (juce::Component& windowToWatch)
    : window (&windowToWatch)
{
    startTimerHz (60);
}

RepaintWithoutDisplaySync::~RepaintWithoutDisplaySync()
{
    stopTimer();
    detach();
}

void RepaintWithoutDisplaySync::detach()
{
    // The peer may be gone already (a window taken off the desktop deletes its peer).
    if (attachedPeer != nullptr && juce::ComponentPeer::isValidPeer (attachedPeer))
        attachedPeer->removeVBlankListener (this);

    attachedPeer = nullptr;
}

void RepaintWithoutDisplaySync::onVBlank()
{
    seenRefresh = true;
    stopTimer();
    // Not detached here: this is a call from the peer's own listener list. The
    // destructor takes it off; until then further signals change nothing.
}

void RepaintWithoutDisplaySync::timerCallback()
{
    auto* peer = window != nullptr ? window->getPeer() : nullptr;

    if (peer != attachedPeer)
    {
        detach();

        if (peer != nullptr)
        {
            peer->addVBlankListener (this);
            attachedPeer = peer;
        }
    }

    for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
        if (auto* p = juce::ComponentPeer::getPeer (i))
            p->performAnyPendingRepaintsNow();
}
