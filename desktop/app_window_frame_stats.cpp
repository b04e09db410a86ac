/*
 * Writes frame records as tab-separated text: a factory opens the file and writes the column
 * header, and the object then owns the stream until its destructor closes it.
 */
#include "desktop/app_window_frame_stats.h"

#include <cerrno>
#include <cstring>

namespace tamboro::desktop {

const char* CauseName(FrameCause cause) {
    switch (cause) {
    case FrameCause::Input:
        return "input";
    case FrameCause::Beat:
        return "beat";
    case FrameCause::Animation:
        return "animation";
    }
    // Reached for a value outside the enumerators, so the function still returns a string.
    return "animation";
}

std::unique_ptr<FrameStatsFile> FrameStatsFile::Open(const std::string& path, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        // Read before another call can overwrite errno.
        error = std::strerror(errno);
        return nullptr;
    }
    // Whole lines reach the file as they are written, so it can be read while the app runs.
    std::setvbuf(file, nullptr, _IOLBF, BUFSIZ);
    std::fputs("time\tcause\ttick_ms\tbuild_ms\tpresent_ms\tlate\n", file);
    return std::make_unique<FrameStatsFile>(file);
}

FrameStatsFile::~FrameStatsFile() {
    std::fclose(file_);
}

void FrameStatsFile::Write(const FrameRecord& record) {
    // The fields follow the header's column order; seconds and milliseconds both print to the
    // microsecond.
    std::fprintf(file_, "%.6f\t%s\t%.3f\t%.3f\t%.3f\t%d\n", record.time, CauseName(record.cause),
                 record.tickMilliseconds, record.buildMilliseconds, record.presentMilliseconds,
                 record.late ? 1 : 0);
}

} // namespace tamboro::desktop
