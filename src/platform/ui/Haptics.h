#pragma once

#include <QObject>

#include <memory>
#include <vector>

namespace platform {

// Sensory feedback. There is no haptic hardware on a desktop: the service keeps a record of what was played.
class Haptics {
public:
    enum class Feedback { Success, Error, LightImpact };

    virtual ~Haptics() = default;
    virtual void play(Feedback feedback) = 0;

    static Haptics &shared();
    static std::shared_ptr<Haptics> setShared(std::shared_ptr<Haptics> haptics);
};

// Records each feedback in order; the programs' service and the tests' recorder.
class HapticsRecorder : public Haptics {
public:
    void play(Feedback feedback) override { played.push_back(feedback); }
    int count(Feedback feedback) const;

    std::vector<Feedback> played;
};

} // namespace platform
