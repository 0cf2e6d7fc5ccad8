calderwave_fuzz_target(fuzz_remote_media_answers ${CMAKE_CURRENT_LIST_DIR}/RemoteMediaAnswersFuzz.cpp DEPENDS calderwave_remote_media)
# Sound and video files of the user's that the transcoder reads.
calderwave_fuzz_target(fuzz_ffmpeg_audio_format ${CMAKE_CURRENT_LIST_DIR}/FfmpegAudioFormatFuzz.cpp DEPENDS calderwave_remote_media)
