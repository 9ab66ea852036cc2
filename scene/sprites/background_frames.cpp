// The background's animated frames: loading the document and the frame
// files, and keeping at most two frame files decoded as the player moves.

#include "core/file_loader.h"
#include "core/xml_document.h"
#include "core/xml_element.h"
#include "scene/sprites/background_files.h"
#include "scene/sprites/background_sprite.h"

#include <algorithm>
#include <string>

namespace kesto {
namespace {

// Far more frames than any background has; a frame count beyond it in a
// damaged document would request files without end.
constexpr std::uint32_t kMaxFrameCount = 8192;

} // namespace

std::string backgroundDocumentPath(const std::string& name)
{
    return "kesto_win\\backgrounds\\" + name + ".kbg";
}

std::string frameFilePath(const std::string& name, std::uint32_t file)
{
    return "kesto_win\\backgrounds\\" + name + std::to_string(file) + ".kct";
}

// Covers both documents, the frame source job and page files that have not arrived. Decoding does
// not count: a page whose file is there but not yet decoded no longer holds up loading.
bool BackgroundSprite::isLoadingFrames() const
{
    return documentPending || sourceDocumentPending || frameSourceJob ||
           std::any_of(pages.begin(), pages.end(), [](const auto& page) { return page->isWaitingForFile(); });
}

// Advances every outstanding request by one step and returns true while more steps are needed.
// Once nothing is left, it shows the sprite and restarts the player's moving mode.
bool BackgroundSprite::loadStep()
{
    // Reading the document is what requests the page files, so their fetching starts with the
    // following step.
    if (documentPending) {
        if (!readPendingDocument(backgroundName, documentPending, &BackgroundSprite::readDocument))
            return true;
    } else {
        for (const auto& page : pages)
            page->fetchStep();
    }
    if (sourceDocumentPending) {
        if (!readPendingDocument(frameSourceName, sourceDocumentPending, &BackgroundSprite::readFrameSourceDocument))
            return true;
    } else {
        advanceFrameSource();
    }
    if (isLoadingFrames())
        return true;
    setVisible(true);
    player.restartMovingMode();
    return false;
}

// Returns false while the document has not arrived. Otherwise it clears the flag and passes the
// root, which may be null, to the given reader; the tree is freed right after, so the root is
// valid only during that call.
bool BackgroundSprite::readPendingDocument(const std::string& name, bool& pending,
                                           void (BackgroundSprite::*read)(const XmlElement*))
{
    XmlElement* root = nullptr;
    if (!fetchXmlDocument(backgroundDocumentPath(name).c_str(), root))
        return false;
    pending = false;
    (this->*read)(root);
    freeXmlDocument(root);
    return true;
}

// A document that cannot be read or parsed is a background without frames.
void BackgroundSprite::readDocument(const XmlElement* root)
{
    float rate = 0.0f;
    std::uint32_t count = 0;
    if (root) {
        root->readFloat("frame_rate", rate, 0.0f);
        root->readUnsigned("frame_count", count, 0);
    }
    count = std::min(count, kMaxFrameCount);
    player.baseRate = rate;
    player.setFrameTime(player.frameTimeFrom(player.rateModifier, player.rate));
    player.setFrameCount(count);
    // Rounds up so that a half-filled last file is requested too: with two frames per file, 5
    // frames give (5 + 1) / 2 = 3 files.
    for (std::uint32_t file = 0; file < (count + 1) / kFramesPerFile; ++file)
        pages.emplace_back(requestImageJob(frameFilePath(backgroundName, file).c_str()));
    if (!root)
        return;
    for (const XmlElement* frame = root->firstChild; frame; frame = frame->nextSibling) {
        const char* frameName = frame->findAttribute("name");
        if (!frameName)
            continue;
        std::uint32_t index = 0;
        frame->readUnsigned("index", index, 0);
        player.pageNames.emplace(frameName, index);
    }
}

// The frame source is the last frame: without a frame count that is frame
// -1, whose file does not exist, so no frame source is shown.
void BackgroundSprite::readFrameSourceDocument(const XmlElement* root)
{
    std::uint32_t count = 0;
    if (root)
        root->readUnsigned("frame_count", count, 0);
    requestFrameSourceFile(count - 1);
}

// Decodes the frame source on the spot once its file is there. The image is taken before the job
// is dropped, and dropping the job is what lets isLoadingFrames become false.
void BackgroundSprite::advanceFrameSource()
{
    if (!frameSourceJob)
        return;
    frameSourceJob->fetchStep();
    if (frameSourceJob->isWaitingForFile())
        return;
    frameSourceJob->decodeNow();
    frameSourceJob->poll();
    frameSource = frameSourceJob->image;
    frameSourceJob.reset();
}

// A pending document excludes its image jobs, since those are created only after it is read; hence
// one branch or the other. Clearing the flags keeps loadStep from waiting for a cancelled file.
void BackgroundSprite::cancelRequests()
{
    if (documentPending) {
        FileLoader::cancel(backgroundDocumentPath(backgroundName).c_str());
        documentPending = false;
    } else {
        for (const auto& page : pages)
            page->cancel();
    }
    if (sourceDocumentPending) {
        FileLoader::cancel(backgroundDocumentPath(frameSourceName).c_str());
        sourceDocumentPending = false;
    } else if (frameSourceJob) {
        frameSourceJob->cancel();
    }
}

void BackgroundSprite::releasePages()
{
    // Each job waits for its worker before it goes.
    pages.clear();
    // The old index would otherwise point into the next background's list.
    pendingPage = kNoPage;
}

// Drops only the decoded images; the jobs stay in the list so that their files can be decoded
// again.
void BackgroundSprite::releasePagesExcept(std::uint32_t kept, std::uint32_t alsoKept)
{
    for (std::uint32_t file = 0; file < pages.size(); ++file)
        if (file != kept && file != alsoKept)
            pages[file]->releaseImage();
}

// Null when the frame lies beyond the requested files, as with any frame while the list is empty.
ImageJob* BackgroundSprite::frameFile(std::uint32_t frame) const
{
    std::uint32_t file = frame / kFramesPerFile;
    return file < pages.size() ? pages[file].get() : nullptr;
}

// Returns true when no worker decode is outstanding any more. With force it completes the decode
// first instead of just asking; an index outside the list counts as finished.
bool BackgroundSprite::finishPendingPage(bool force)
{
    if (pendingPage == kNoPage)
        return true;
    ImageJob* file = pendingPage < pages.size() ? pages[pendingPage].get() : nullptr;
    if (file && force)
        file->decodeNow();
    if (file && !file->poll())
        return false;
    pendingPage = kNoPage;
    return true;
}

// Predicts which file the player needs after currentPage, and needs at least two pages, or the
// unsigned subtractions could wrap. With four files, playing forward in file 3 leads to file 0 in
// loop mode and back to file 2 otherwise.
std::uint32_t BackgroundSprite::nextPage(std::uint32_t currentPage) const
{
    auto last = static_cast<std::uint32_t>(pages.size() - 1);
    if (player.forward) {
        if (currentPage < last)
            return currentPage + 1;
        return player.mode == kPlayModeLoop ? 0 : currentPage - 1;
    }
    // With two frames per file, frames 0 and 1 are in the first file: a reverse loop goes on to
    // the last file, other modes turn round to file 1.
    if (player.current > 1)
        return currentPage - 1;
    return player.mode == kPlayModeLoopReverse ? last : 1;
}

// Moves the player, passes its frame to the lock step set, then has a worker decode the file that
// is needed next. The early returns keep a second decode from starting while one is outstanding.
void BackgroundSprite::update()
{
    if (isLoadingFrames())
        return;
    player.update();
    if (lockStepSet)
        copyCurrentFrameToLockStepSet();
    if (pages.size() < 2)
        return;
    if (!finishPendingPage(false))
        return;
    // Clamped, so a player position past the last file still gives a valid index.
    auto shown = std::min(player.current / kFramesPerFile, static_cast<std::uint32_t>(pages.size() - 1));
    std::uint32_t next = nextPage(shown);
    releasePagesExcept(shown, next);
    ImageJob& current = *pages[shown];
    ImageJob& coming = *pages[next];
    // The shown file comes first: the next one is started only when the shown one has its image
    // and the next is not decoded already.
    if (current.poll() && current.image && !coming.poll()) {
        // Noted so that getDrawData spares this file when it releases the others.
        pendingPage = next;
        coming.startDecodeWorker();
    }
}

} // namespace kesto
