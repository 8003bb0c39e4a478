// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/AlsaAudioDeviceNames.h"

#include <alsa/asoundlib.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <string>

namespace qoru::platform {

namespace {

// Lists capture devices by walking the sound cards by number and, through each card's control
// handle, its PCM devices. inputDeviceNames drives the card loop and append_capture_devices adds
// one card's names to the shared vector. A card that cannot be opened or queried adds nothing, and
// the walk goes on with the next. The deleters let unique_ptr release ALSA's C objects on every
// return after it has taken them over.
struct CtlDeleter {
    void operator()(snd_ctl_t* ctl) const { snd_ctl_close(ctl); }
};
struct CardInfoDeleter {
    void operator()(snd_ctl_card_info_t* info) const { snd_ctl_card_info_free(info); }
};
struct PcmInfoDeleter {
    void operator()(snd_pcm_info_t* info) const { snd_pcm_info_free(info); }
};

/// The capture devices of one card, appended to `names`.
void append_capture_devices(int card, std::vector<std::string>& names)
{
    const std::string address = "hw:" + std::to_string(card);
    snd_ctl_t* rawCtl = nullptr;
    if (const int error = snd_ctl_open(&rawCtl, address.c_str(), 0); error < 0) {
        spdlog::debug("ALSA card {} cannot be opened: {}", address, snd_strerror(error));
        return;
    }
    const std::unique_ptr<snd_ctl_t, CtlDeleter> ctl(rawCtl);

    snd_ctl_card_info_t* rawCardInfo = nullptr;
    snd_pcm_info_t* rawPcmInfo = nullptr;
    // No unique_ptr owns these two blocks yet, so when the second allocation fails the first must
    // be freed by hand.
    if (snd_ctl_card_info_malloc(&rawCardInfo) < 0 || snd_pcm_info_malloc(&rawPcmInfo) < 0) {
        snd_ctl_card_info_free(rawCardInfo);
        return;
    }
    const std::unique_ptr<snd_ctl_card_info_t, CardInfoDeleter> cardInfo(rawCardInfo);
    const std::unique_ptr<snd_pcm_info_t, PcmInfoDeleter> pcmInfo(rawPcmInfo);
    if (snd_ctl_card_info(ctl.get(), cardInfo.get()) < 0) {
        return;
    }
    const std::string cardName = snd_ctl_card_info_get_name(cardInfo.get());

    // Starting from -1 asks ALSA for the first device; it sets -1 again after the last one, which
    // ends the loop.
    int device = -1;
    while (snd_ctl_pcm_next_device(ctl.get(), &device) >= 0 && device >= 0) {
        snd_pcm_info_set_device(pcmInfo.get(), static_cast<unsigned>(device));
        // Asking for subdevice 0 alone gives one name per device, however many subdevices it has.
        snd_pcm_info_set_subdevice(pcmInfo.get(), 0);
        snd_pcm_info_set_stream(pcmInfo.get(), SND_PCM_STREAM_CAPTURE);
        // Fails for a device that only plays.
        if (snd_ctl_pcm_info(ctl.get(), pcmInfo.get()) < 0) {
            continue;
        }
        names.push_back(cardName + ", " + snd_pcm_info_get_name(pcmInfo.get()));
    }
}

} // namespace

std::vector<std::string> AlsaAudioDeviceNames::inputDeviceNames() const
{
    std::vector<std::string> names;
    int card = -1;
    while (true) {
        if (const int error = snd_card_next(&card); error < 0) {
            SPDLOG_WARN("The sound cards cannot be listed: {}", snd_strerror(error));
            break;
        }
        if (card < 0) {
            break;
        }
        append_capture_devices(card, names);
    }
    return names;
}

} // namespace qoru::platform
