/*
 * Plays one looping crowd sound: Start begins it and records the volume in playing_, Apply
 * restarts it on a volume change, and OnDestroy stops it if it was started.
 */
#include "run/Penalty_ScriptAmbience.h"

#include <cmath>

#include "engine/audio/Audio.h"

void AmbienceSource::Start() {
  started_ = true;
  playing_ = volume;
  engine::Audio::Play(clip, pitch, volume, true);
}

void AmbienceSource::OnDestroy() {
  if (started_) engine::Audio::Stop(clip);
}

void AmbienceSource::Apply(bool settled) {
  if (!started_ || playing_ == volume) return;
  if (!settled && std::fabs(volume - playing_) < resendStep) return;
  playing_ = volume;
  engine::Audio::Play(clip, pitch, volume, true);
}
