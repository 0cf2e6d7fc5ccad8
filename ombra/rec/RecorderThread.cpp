#include "ombra/rec/RecorderThread.h"

#include "ombra/rec/SharedAsynchronousOutputStreamThread.h"
#include "ombra/rec/UMCWriter.h"

#include <cmath>

namespace rec
{

namespace recorder_thread
{
constexpr int fileBufferSize = 32768;
constexpr float signalThreshold = 0.00001f;
constexpr juce::int64 freeSpaceMargin = 1024;
constexpr int maxChannelsPerOutput = 2;

juce::CriticalSection instanceLock;
std::unique_ptr<RecorderThread> instance;

juce::String defaultFolder()
{
    static const auto path = [] {
        auto* app = juce::JUCEApplicationBase::getInstance();
        const auto name = app != nullptr ? app->getApplicationName() : juce::String ("Calderwave");
        return juce::File::getSpecialLocation (juce::File::userMusicDirectory).getChildFile (name).getFullPathName();
    }();
    return path;
}

std::unique_ptr<juce::OutputStream> openFileStream (const juce::File& file)
{
    auto stream = std::make_unique<juce::FileOutputStream> (file, fileBufferSize);
    if (stream->failedToOpen())
        return {};
    return stream;
}

/** 16-bit samples, rounded to the nearest (halves to even), in the upper half of 32-bit integers. */
void toIntegers (const float* source, int* dest, int numSamples)
{
    for (int i = 0; i < numSamples; ++i)
    {
        const auto scaled = juce::jlimit (-32767.0f, 32767.0f, source[i] * 32767.0f);
        dest[i] = (int) std::nearbyint (scaled) * 65536;
    }
}
} // namespace recorder_thread

struct RecorderThread::Output
{
    juce::String name;
    int sourceIndex = 0;
    std::unique_ptr<juce::AudioFormatWriter> writer;
    std::unique_ptr<juce::OutputStream> stream;
    juce::File file;
    AsynchronousOutputStream::FailureFlag failure = std::make_shared<std::atomic<bool>> (false);
    bool receivedAudio = false;
};

void RecorderThread::Closed::add (const Closed& other)
{
    intact.addArray (other.intact);
    failed.addArray (other.failed);
    empty.addArray (other.empty);
    lostSamples += other.lostSamples;
}

RecorderThread& RecorderThread::getInstance()
{
    const juce::ScopedLock sl (recorder_thread::instanceLock);
    if (recorder_thread::instance == nullptr)
        recorder_thread::instance = std::make_unique<RecorderThread>();
    return *recorder_thread::instance;
}

void RecorderThread::deleteInstance()
{
    const juce::ScopedLock sl (recorder_thread::instanceLock);
    recorder_thread::instance.reset();
}

RecorderThread::RecorderThread()
    : BufferingAudioSinkThread ("Recorder"),
      folder (recorder_thread::defaultFolder()),
      openStream (recorder_thread::openFileStream),
      work (fifoChannels, readLength),
      integers ((size_t) (recorder_thread::maxChannelsPerOutput * readLength))
{
    watch[auxInput] = true;
    measureFreeSpace();
    ++liveInstances;
}

RecorderThread::~RecorderThread()
{
    stopThread (-1);
    format.reset();
    closeAll();
    SharedAsynchronousOutputStreamThread::deleteInstance();
    --liveInstances;
}

const char* RecorderThread::getSourceName (int sourceIndex)
{
    static const char* const names[] = { "A", "B", "mix", "C", "D", "aux" };
    return juce::isPositiveAndBelow (sourceIndex, (int) numSources) ? names[sourceIndex] : "";
}

juce::String RecorderThread::getFileSuffix (int sourceIndex)
{
    static const char* const suffixes[] = { " Marlowfen Recording", " Channel B", " Master Mix", " Channel C", " Channel D",
                                            " Aux Input" };
    return juce::isPositiveAndBelow (sourceIndex, (int) numSources) ? suffixes[sourceIndex] : "";
}

void RecorderThread::setFolder (const juce::String& path)
{
    const juce::ScopedLock pl (pathsLock);
    folder = path;
}

juce::String RecorderThread::getFolder() const
{
    const juce::ScopedLock pl (pathsLock);
    return folder;
}

void RecorderThread::setWatch (int sourceIndex, bool on)
{
    if (juce::isPositiveAndBelow (sourceIndex, (int) numSources))
        watch[(size_t) sourceIndex] = on;
}

void RecorderThread::setFormat (std::unique_ptr<juce::AudioFormat> newFormat)
{
    const juce::ScopedLock sl (outputsLock);
    if (newFormat != nullptr && newFormat.get() != format.get())
        format = std::move (newFormat);
}

juce::AudioFormat& RecorderThread::getOrMakeFormat()
{
    if (format == nullptr)
        format = std::make_unique<juce::WavAudioFormat>();
    return *format;
}

bool RecorderThread::openOutputs (std::unique_ptr<juce::AudioFormat> newFormat, core::Flags sources)
{
    juce::String extension;
    {
        const juce::ScopedLock sl (outputsLock);
        if (newFormat != nullptr)
            format = std::move (newFormat);
        extension = getOrMakeFormat().getFileExtensions()[0];
    }

    const juce::File target (getFolder());
    if (! target.createDirectory())
        return false;

    nameBuilder.setFolder (target);
    nameBuilder.setExtension (extension);
    const auto now = juce::Time::getCurrentTime();
    const auto open = getOpenSources();
    // Sources whose file could not be opened stay closed, so that the next start tries them again.
    core::Flags nowOpen (open.get() & sources.get());
    bool allOpened = true;

    static constexpr Source order[] = { channelA, channelB, channelC, channelD, auxInput, masterMix };
    for (const auto source : order)
    {
        const auto bit = 1 << source;
        if (sources.testAny (bit) && ! open.testAny (bit))
        {
            nameBuilder.setSuffix (getFileSuffix (source));
            const auto file = nameBuilder.buildFile (now, {});
            auto stream = openStream (file);
            if (stream == nullptr)
            {
                allOpened = false;
                continue;
            }
            auto output = std::make_unique<Output>();
            output->name = getSourceName (source);
            output->sourceIndex = source;
            output->stream = std::move (stream);
            output->file = file;
            const juce::ScopedLock sl (outputsLock);
            outputs[(size_t) source].push_back (std::move (output));
            const juce::ScopedLock pl (pathsLock);
            paths[(size_t) source] = file.getFullPathName();
            nowOpen.set (bit);
        }
        else if (! sources.testAny (bit) && open.testAny (bit))
        {
            closeSource (source);
        }
    }

    openSources = nowOpen.get() & ((1 << numSources) - 1);
    writeFailed = false;
    diskFull = false;
    return allOpened && hasOpenOutputs();
}

bool RecorderThread::createWriter (Output& output)
{
    if (output.stream == nullptr)
    {
        const auto file = juce::File (getFolder()).getChildFile ("audiodump" + juce::String (output.sourceIndex + 1)
                                                                 + getOrMakeFormat().getFileExtensions()[0]);
        lastDefaultPath = file.getFullPathName();
        if (file.exists() && ! file.deleteFile())
            return false;
        output.stream = openStream (file);
        output.file = file;
        if (output.stream == nullptr)
            return false;
    }

    auto wrapped = std::make_unique<AsynchronousOutputStream> (output.stream.release(), true, output.failure);
    auto* writer = getOrMakeFormat().createWriterFor (wrapped.get(), getSampleRate(), 2, 16, {}, getQuality() - 1);
    if (writer == nullptr)
        return false;

    wrapped.release();
    output.writer.reset (writer);
    return true;
}

void RecorderThread::markFailed (Output& output)
{
    output.failure->store (true);
    if (! writeFailed.exchange (true))
        sendChangeMessage();
}

bool RecorderThread::addOutput (std::unique_ptr<juce::OutputStream> stream, std::unique_ptr<juce::AudioFormat> newFormat,
                                int sourceIndex, const juce::String& name)
{
    if (! juce::isPositiveAndBelow (sourceIndex, (int) numSources))
        return false;

    auto output = std::make_unique<Output>();
    output->sourceIndex = sourceIndex;
    if (auto* file = dynamic_cast<juce::FileOutputStream*> (stream.get()))
        output->file = file->getFile();
    output->stream = std::move (stream);

    const juce::ScopedLock sl (outputsLock);
    if (newFormat != nullptr && newFormat.get() != format.get())
        format = std::move (newFormat);
    if (! createWriter (*output))
        return false;

    output->name = name.isNotEmpty() ? name : output->file.getFullPathName();
    if (output->name.isEmpty())
        output->name = std::exchange (lastDefaultPath, {});
    outputs[(size_t) sourceIndex].push_back (std::move (output));
    return true;
}

bool RecorderThread::removeOutput (int sourceIndex, const juce::String& name)
{
    if (! juce::isPositiveAndBelow (sourceIndex, (int) numSources))
        return false;

    std::unique_ptr<Output> removed;
    {
        const juce::ScopedLock sl (outputsLock);
        auto& list = outputs[(size_t) sourceIndex];
        const auto found = std::find_if (list.begin(), list.end(), [&] (const auto& o) { return o->name == name; });
        if (found == list.end())
            return false;
        removed = std::move (*found);
        list.erase (found);
        removed->writer.reset();
        if (list.empty())
        {
            const juce::ScopedLock pl (pathsLock);
            paths[(size_t) sourceIndex].clear();
        }
    }
    return true;
}

RecorderThread::Closed RecorderThread::closeList (int sourceIndex)
{
    Closed closed;
    std::vector<std::unique_ptr<Output>> list;
    {
        const juce::ScopedLock sl (outputsLock);
        list.swap (outputs[(size_t) sourceIndex]);
    }

    // The last first, as a linked list unwinds.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
    {
        auto& output = **it;
        output.stream.reset();
        // A compressed file whose end could not be written may not play: it is no intact take.
        if (auto* compressed = dynamic_cast<media::UMCWriter*> (output.writer.get()); compressed != nullptr && ! compressed->finish())
            output.failure->store (true);
        // Deleting the writer finishes the file; its stream performs whatever is still queued.
        output.writer.reset();
        const auto path = output.file.getFullPathName();

        if (output.failure->load())
        {
            closed.failed.add (path);
        }
        else if (! output.receivedAudio)
        {
            if (output.file.existsAsFile() && output.file.getSize() == 0)
                output.file.deleteFile();
            closed.empty.add (path);
        }
        else
        {
            closed.intact.add (path);
        }
    }

    remainingSeconds = 0.0;
    return closed;
}

RecorderThread::Closed RecorderThread::closeSource (int sourceIndex)
{
    if (! juce::isPositiveAndBelow (sourceIndex, (int) numSources))
        return {};

    auto closed = closeList (sourceIndex);
    openSources.fetch_and (~(1 << sourceIndex));
    const juce::ScopedLock pl (pathsLock);
    paths[(size_t) sourceIndex].clear();
    return closed;
}

RecorderThread::Closed RecorderThread::closeAll()
{
    Closed closed;
    for (int source = 0; source < numSources; ++source)
        closed.add (closeSource (source));
    closed.lostSamples = lostSamples.exchange (0);
    overflowCount = 0;
    overflowMarked = false;

    active = false;
    paused = false;
    samplesWritten = 0;
    elapsedSeconds = 0.0;
    remainingSeconds = 0.0;
    lastCheckSeconds = 0.0;
    lastFreeBytes = 0;
    openSources = 0;
    return closed;
}

void RecorderThread::setPaused (bool shouldPause)
{
    if (paused.exchange (shouldPause) == shouldPause)
        return;
    if (shouldPause)
        diskFull = false;
    else
        insertMarker (-1, {}, {});
    sendChangeMessage();
}

void RecorderThread::startWithoutSignal()
{
    if (isActive() && isWaitingForSignal())
    {
        setPaused (false);
        started = true;
    }
}

std::array<juce::String, RecorderThread::numSources> RecorderThread::getPaths() const
{
    const juce::ScopedLock pl (pathsLock);
    return paths;
}

juce::StringArray RecorderThread::getQualityOptions() const
{
    const juce::ScopedLock sl (outputsLock);
    return format != nullptr ? format->getQualityOptions() : juce::StringArray();
}

juce::String RecorderThread::getQualityOptionName (int n) const
{
    const auto options = getQualityOptions();
    if (options.isEmpty())
        return juce::String (n);
    return options[juce::jlimit (0, options.size() - 1, n - 1)];
}

void RecorderThread::insertMarker (juce::int64 position, const juce::String& text, const juce::String& detail)
{
    const juce::ScopedLock sl (markersLock);
    if (position == -1)
        position = samplesWritten.load();
    markers.erase (std::remove_if (markers.begin(), markers.end(), [position] (const Marker& m) { return m.position == position; }),
                   markers.end());
    markers.push_back ({ position, text, detail });
    std::stable_sort (markers.begin(), markers.end(), [] (const Marker& a, const Marker& b) { return a.position < b.position; });
}

void RecorderThread::removeMarker (juce::int64 position)
{
    const juce::ScopedLock sl (markersLock);
    const auto found = std::find_if (markers.begin(), markers.end(), [position] (const Marker& m) { return m.position == position; });
    if (found != markers.end())
        markers.erase (found);
}

std::vector<RecorderThread::Marker> RecorderThread::getMarkers() const
{
    const juce::ScopedLock sl (markersLock);
    return markers;
}

RecorderThread::Status RecorderThread::getStatus() const
{
    const juce::ScopedLock sl (markersLock);
    juce::int64 last = -1;
    for (const auto& marker : markers)
        if (marker.position <= samplesWritten.load())
            last = marker.position;
    return { (int) elapsedSeconds.load(), juce::roundToInt (remainingSeconds.load()), last };
}

float RecorderThread::getFifoHealth() const
{
    const auto overflows = overflowCount.load();
    return overflows > 0 ? (float) -overflows : getFillRatio();
}

void RecorderThread::handleOverflow (int numSamples)
{
    overflowCount.fetch_add (1, std::memory_order_relaxed);
    lostSamples.fetch_add (numSamples, std::memory_order_relaxed);
}

void RecorderThread::markOverflow()
{
    // One marker per recording, where the writing stood when the loss was noticed.
    if (! overflowMarked && overflowCount.load (std::memory_order_relaxed) > 0)
    {
        overflowMarked = true;
        insertMarker (-1, "Error occurred", {});
    }
}

bool RecorderThread::hasSignal (const juce::AudioBuffer<float>& block) const
{
    static constexpr Source tested[] = { channelA, channelB, channelC, channelD, auxInput };
    const auto open = getOpenSources();

    for (const auto source : tested)
    {
        if (! watch[(size_t) source] || ! open.testAny ((1 << source) | (1 << masterMix)))
            continue;
        // Only the block's real channels: a source whose channels are missing is silent.
        for (int ch = 2 * source; ch < juce::jmin (2 * source + 2, block.getNumChannels()); ++ch)
            if (block.getMagnitude (ch, 0, block.getNumSamples()) > recorder_thread::signalThreshold)
                return true;
    }
    return false;
}

void RecorderThread::writeBlock (const juce::AudioBuffer<float>& block)
{
    markOverflow();
    const auto numSamples = block.getNumSamples();
    work.setSize (juce::jmax (2, block.getNumChannels()), numSamples, false, false, true);
    auto& buffer = work.getBuffer();
    for (int ch = 0; ch < block.getNumChannels(); ++ch)
        buffer.copyFrom (ch, 0, block, ch, 0, numSamples);

    auto pairs = block.getNumChannels() / 2;
    if (mixToStereo.load())
    {
        buffer.clear();
        for (int pair = 0; pair < pairs; ++pair)
            for (int ch = 0; ch < 2; ++ch)
                buffer.addFrom (ch, 0, block, 2 * pair + ch, 0, numSamples);
        pairs = 1;
    }

    if (isWaitingForSignal())
    {
        setPaused (true);
        if (! hasSignal (buffer))
            return;
        setPaused (false);
        started = true;
    }

    for (int pair = 0; pair < pairs; ++pair)
        writePair (pair, buffer);

    samplesWritten += numSamples;
    elapsedSeconds = (double) samplesWritten.load() / getSampleRate();

    measureFreeSpace();
    updateRemainingTime();
    if (freeBytes < minFreeBytes)
    {
        setPaused (true);
        diskFull = true;
        sendChangeMessage();
    }
}

void RecorderThread::writePair (int pair, juce::AudioBuffer<float>& buffer)
{
    const juce::ScopedLock sl (outputsLock);
    auto& list = outputs[(size_t) pair];
    if (list.empty())
        return;

    if (list.front()->writer == nullptr && list.front()->stream != nullptr && ! createWriter (*list.front()))
    {
        markFailed (*list.front());
        list.front()->stream.reset();
    }

    const auto numSamples = buffer.getNumSamples();
    const auto g = (float) gain.load();
    for (int ch = 2 * pair; ch < 2 * pair + 2; ++ch)
        if (g != 1.0f)
            buffer.applyGain (ch, 0, numSamples, g);

    const float* floats[] = { buffer.getReadPointer (2 * pair), buffer.getReadPointer (2 * pair + 1) };
    if (integers.size() < (size_t) (2 * numSamples))
        integers.resize ((size_t) (2 * numSamples));
    int* ints[] = { integers.data(), integers.data() + numSamples };
    bool converted = false;

    for (auto& output : list)
    {
        if (output->writer == nullptr)
            continue;
        if (! output->writer->isFloatingPoint() && ! converted)
        {
            for (int ch = 0; ch < 2; ++ch)
                recorder_thread::toIntegers (floats[ch], ints[ch], numSamples);
            converted = true;
        }
        // Float writers take the float channels through JUCE's integer-pointer signature.
        const auto** channels = output->writer->isFloatingPoint() ? reinterpret_cast<const int**> (floats)
                                                                  : const_cast<const int**> (ints);
        output->receivedAudio = true;
        if (! output->writer->write (channels, numSamples) || output->failure->load())
            markFailed (*output);
    }
}

void RecorderThread::measureFreeSpace()
{
    freeBytes = juce::File (getFolder()).getBytesFreeOnVolume() - recorder_thread::freeSpaceMargin;
}

void RecorderThread::updateRemainingTime()
{
    const auto elapsed = elapsedSeconds.load();
    if (elapsed - lastCheckSeconds <= 1.0)
        return;

    // The first measurement only sets the base: against nothing it would give a negative time.
    if (lastFreeBytes == 0)
    {
        lastFreeBytes = freeBytes;
        lastCheckSeconds = elapsed;
        return;
    }

    const auto used = lastFreeBytes - freeBytes;
    auto remaining = remainingSeconds.load();
    if (used == 0)
    {
        if (remaining != 0.0 && remaining < maxRemainingSeconds)
            remaining -= 1.0;
    }
    else
    {
        const auto estimate = (elapsed - lastCheckSeconds) / (double) used * (double) freeBytes;
        if (estimate > maxRemainingSeconds)
            remaining = maxRemainingSeconds;
        else if (estimate > 0.0 && ((juce::int64) (remaining - estimate) == 10 || ++estimateCount > (int) (used / 60000)))
        {
            remaining = estimate;
            estimateCount = 0;
        }
        else
            remaining -= 1.0;
    }
    remainingSeconds = juce::jmax (0.0, remaining);
    lastFreeBytes = freeBytes;
    lastCheckSeconds = elapsed;
}

} // namespace rec
