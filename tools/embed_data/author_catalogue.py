#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Authoring tool for the unit catalogue and the factory presets.

The tables below are the human-edited source of the device data. Running this script writes
data/catalogue.json and data/presets/<family>.json; those files are committed and are what the
build embeds (tools/embed_data validates and derives everything else from them at build time).
The build never runs this script.

    python3 tools/embed_data/author_catalogue.py [repo-root]
"""

import json
import math
import os
import random
import sys

# --------------------------------------------------------------------------------------------
# Tapers, as the editor computes them, so preset values sit exactly where a panel number says.

_BASES = {10: (81.0, 1013.99), 15: (32.111, 94.725), 20: (16.0, 26.61), 25: (9.0, 11.4445),
          30: (5.44445, 6.05615), 35: (3.44899, 3.5918), 40: (2.25, 2.27541), 45: (1.49383, 1.49585)}


def _exp(b, x):
    return (b ** x - 1.0) / (b - 1.0)


def _log(b, x):
    return math.log(x * (b - 1.0) + 1.0) / math.log(b)


def taper_calc(code, x):
    if code == "t50":
        return x
    nn = int(code[1:3])
    b1, b2 = _BASES[nn]
    suffix = code[3:]
    return {"": lambda: _exp(b1, x), "i": lambda: _log(b1, x), "r": lambda: _log(b2, x),
            "ri": lambda: _exp(b2, x)}[suffix]()


# --------------------------------------------------------------------------------------------
# Parameter entry builders. Every entry carries its default as "default"; the embedder moves it
# into the definition's "defaultDspUnitParameters".

def _names(cid, name, short):
    label = (short or name).upper()
    return {"controlId": cid, "displayName": name, "paramGuiObjectNameMaximized": name.upper(),
            "paramGuiObjectNameMinimized": label}


def knob(cid, name, panel=5.0, taper="t50", short=None, lo=0.0, hi=1.0):
    """A 0..10 panel knob over a stored range, the number shown moving linearly with the knob."""
    inverse = {"t50": "t50"}.get(taper) or (taper[:-1] if taper.endswith("i") else taper + "i")
    entry = {"controlType": "continuous", **_names(cid, name, short), "displayType": "knob",
             "min": lo, "max": hi, "taper": taper, "numTicks": 91, "format": "%0.3f",
             "remap": {"min": 0, "max": 10, "taper": inverse, "format": "%2.1f", "units": ""}}
    entry["default"] = round(lo + (hi - lo) * taper_calc(taper, panel / 10.0), 6)
    return entry


def level(cid="volume", name="Volume", panel=6.0, short=None):
    entry = knob(cid, name, panel, "t20r", short, -60.0, 0.0)
    entry["units"] = "dB"
    entry["format"] = "%2.1f"
    return entry


def percent(cid, name, pct=50.0, short=None):
    return {"controlType": "continuous", **_names(cid, name, short), "displayType": "knob",
            "min": 0.0, "max": 1.0, "taper": "t50", "numTicks": 101, "format": "%0.3f", "units": "%",
            "remap": {"min": 0, "max": 100, "taper": "t50", "format": "%3.0f"},
            "default": round(pct / 100.0, 6)}


def time_ms(cid="time", name="Time", lo=20.0, hi=2000.0, ms=400.0, short=None):
    return {"controlType": "continuous", **_names(cid, name, short), "displayType": "knob",
            "min": lo, "max": hi, "taper": "t30", "numTicks": 971, "format": "%4.0f", "units": "ms",
            "default": ms}


def rate_hz(cid="rate", name="Rate", lo=0.1, hi=10.0, hz=2.0, short=None):
    return {"controlType": "continuous", **_names(cid, name, short), "displayType": "knob",
            "min": lo, "max": hi, "taper": "t25", "numTicks": 91, "format": "%2.2f", "units": "Hz",
            "default": hz}


def freq(cid, name, lo, hi, hz, short=None):
    return {"controlType": "continuous", **_names(cid, name, short), "displayType": "knob",
            "min": lo, "max": hi, "taper": "t15", "numTicks": 91, "format": "%5.0f", "units": "Hz",
            "default": hz}


def band(cid, name, db=0.0):
    return {"controlType": "continuous", **_names(cid, name, None), "displayType": "slider-vertical",
            "min": -12.0, "max": 12.0, "taper": "t50", "numTicks": 49, "format": "%+2.1f", "units": "dB",
            "default": db}


def trim(cid, name, db=0.0, lo=-24.0, hi=12.0):
    return {"controlType": "continuous", **_names(cid, name, None), "displayType": "knob",
            "min": lo, "max": hi, "taper": "t50", "numTicks": 73, "format": "%+2.1f", "units": "dB",
            "default": db}


def steps(cid, name, lo, hi, value, inc=1, units="", short=None):
    entry = {"controlType": "discrete", **_names(cid, name, short), "displayType": "knob",
             "min": lo, "max": hi, "inc": inc, "format": "%.0f", "default": value}
    if units:
        entry["units"] = units
    return entry


def choice(cid, name, items, labels, value, short=None):
    return {"controlType": "list", **_names(cid, name, short), "displayType": "multi",
            "listItems": items, "remap": {"listItems": labels}, "default": value}


def switch(cid, name, on=False, short=None, labels=("OFF", "ON")):
    return {"controlType": "listBool", **_names(cid, name, short), "displayType": "multi",
            "listItems": ["off", "on"], "remap": {"listItems": list(labels)}, "default": on}


CABS = (["none", "open1x12", "open2x12", "closed2x12", "closed4x12", "vintage4x10"],
        ["OFF", "1X12 OPEN", "2X12 OPEN", "2X12 CLOSED", "4X12 CLOSED", "4X10 VINTAGE"])
BASS_CABS = (["none", "sealed1x15", "ported4x10", "ported2x10", "sealed8x10"],
             ["OFF", "1X15 SEALED", "4X10 PORTED", "2X10 PORTED", "8X10 SEALED"])
SUBDIV = (["quarter", "dottedEighth", "eighth", "triplet", "sixteenth"], ["1/4", "1/8 DOT", "1/8", "1/8 TRIP", "1/16"])


# --------------------------------------------------------------------------------------------
# Units. A unit is written once; each family's list takes the unit with the parameters it names.
# The older-series ("pw") definition carries every parameter; the VX definitions a subset.

UNITS = []
BY_ID = {}


def unit(uid, display, kind, vx=None, pw=None, params=(), vx_params=None, dravik_params=None,
         bypass=None, tap=None, ins=1, outs=1, offer=None, design=None, short=None, fixme=None,
         families=("pw", "brantor-vx"), order=None, vx_order=None, dravik_order=None, detail=None):
    record = {"id": uid, "displayName": display, "nameMinimized": (short or display).upper(),
              "nameMaximized": (detail or display).upper(),
              "category": "utility" if (vx or kind) == "utility" else "effect",
              "subcategory": {"vx": vx or kind, "pw": pw or kind}}
    if bypass is not None:
        record["hasBypass"] = bypass
    if tap:
        record["hasTap"] = True
        record["tapParameter"] = tap
    record["inputs"], record["outputs"] = ins, outs
    if fixme:
        record["fixme"] = fixme
    record["parameters"] = list(params)
    ids = [p["controlId"] for p in params]
    lists = {}
    for fam in families:
        if fam == "pw":
            entry = {"parameters": ids}
            if order is not None:
                entry["orderBMT"] = order
        else:
            chosen = dravik_params if (fam == "dravik-vx" and dravik_params is not None) else vx_params
            entry = {"parameters": list(chosen if chosen is not None else ids)}
            bmt = dravik_order if fam == "dravik-vx" and dravik_order is not None else vx_order
            if bmt is not None:
                entry["orderBMT"] = bmt
        lists[fam] = entry
    record["lists"] = lists
    if not any(fam != "pw" for fam in families):
        del record["subcategory"]["vx"]  # the VX vocabulary does not apply
    if offer:
        record["offer"] = offer
    if design:
        if design["kind"] == "case":
            shown = max(len(entry["parameters"]) for fam, entry in lists.items() if fam != "pw")
            design["knobs"]["layouts"] = ARRANGEMENTS.get(shown, ["threePerRow"])
        record["design"] = design
    UNITS.append(record)
    BY_ID[uid] = record
    return record


def amp_design(stem, style, size="m", label="#ffffff", face="#2b2b2b", panel="#c8b48a", talsen=False):
    # The maker's own heads carry their knob titles above the knobs.
    return {"kind": "amp", "stem": stem, "isTalsen": talsen,
            "indicator": "3rdparty" if stem.startswith("3rd_party_") else "jewel",
            "knobs": {"style": style, "size": {"s": "small", "m": "medium", "l": "large"}[size],
                      "labelColor": label, "labelPosition": "top" if talsen else "bottom"},
            "colours": {"face": face, "panel": panel}}


def case_design(colour, effect, style="barrel", size="s", label="#ffffff", stem=None, stomp=None):
    generic = stem is None
    design = {"kind": "case", "stem": stem or "case_talsen_generic_" + colour,
              "thumbnail": "" if stem else "case_talsen_generic_" + effect, "isTalsen": generic,
              "indicator": "jewel" if generic else "3rdparty",
              "stomp": stomp or ("talsen_generic" if generic else "3rdparty"),
              "knobs": {"style": style, "size": {"s": "small", "m": "medium", "l": "large"}[size],
                        "labelColor": label},
              "colours": {"case": colour} if generic else {}}
    if generic:
        design["banner"] = "name"  # a plain case shows the unit's name
    return design


# Knob arrangements by the number of knobs a pedal shows, best first.
ARRANGEMENTS = {0: ["noItems"], 1: ["oneRow"], 2: ["oneRowOfTwo"], 3: ["oneRowOfThree"], 4: ["twoAndTwo", "oneRow"]}


BOTH = ("pw", "brantor-vx", "dravik-vx")
GUITAR = ("pw", "brantor-vx")
BASS = ("pw", "dravik-vx")

# ---- utilities -------------------------------------------------------------------------------
unit("ZELT_Passthru", "EMPTY", "utility", params=[], families=BOTH, ins=1, outs=1)
UNITS[-1]["nameMinimized"] = UNITS[-1]["nameMaximized"] = "EMPTY"
unit("ZELT_InputStage", "Input Stage", "utility", params=[trim("inputTrim", "Input Trim"),
     switch("padSwitch", "Pad", short="Pad")], families=BOTH, ins=1, outs=2)
unit("ZELT_OutputStage", "Output Stage", "utility", params=[level("outputLevel", "Output", 8.0),
     knob("width", "Stereo Width", 10.0)], families=BOTH, ins=2, outs=2)
unit("ZELT_CabinetSim", "Cabinet Sim", "utility", pw="cab",
     params=[choice("cabsimType", "Cabinet", *CABS, "closed4x12", short="Cab"),
             freq("lowCut", "Low Cut", 20.0, 300.0, 70.0), freq("highCut", "High Cut", 2000.0, 16000.0, 9000.0),
             knob("micDistance", "Mic Distance", 3.0, short="Mic")],
     vx_params=["cabsimType", "lowCut", "highCut"], families=BOTH)
unit("ZELT_TunerTap", "Tuner Tap", "utility", params=[steps("reference", "Reference", 430, 450, 440, units="Hz"),
     switch("muteOut", "Mute", True)], families=BOTH, ins=1, outs=2)
unit("ZELT_GateCore", "Gate Core", "utility", pw="dynamics", bypass=True,
     params=[trim("threshold", "Threshold", -50.0, -80.0, 0.0), time_ms("release", "Release", 5.0, 500.0, 80.0)],
     families=BOTH)
unit("ZELT_SplitMixer", "Split Mixer", "utility", params=[knob("balance", "Balance", 5.0),
     switch("phaseFlip", "Phase", False)], families=GUITAR, ins=2, outs=1)
unit("ZELT_LevelTrim", "Level Trim", "utility", params=[trim("trim", "Trim")], families=GUITAR)
unit("ZELT_BassContour", "Bass Contour EQ", "utility", bypass=True, short="Contour",
     params=[band("low", "Low", 2.0), band("lowMid", "Low Mid", -1.0), band("highMid", "High Mid", 1.0),
             band("high", "High", 0.0), trim("level", "Level", 0.0, -12.0, 12.0)],
     families=("dravik-vx",), offer={"dravik-vx": {"eq": "CONTOUR"}},
     design=case_design("slate", "eq", "radio_top_ivory", "s", "#000000", stomp="pad"))
unit("ZELT_DIBlend", "DI Blend", "utility", params=[percent("blend", "Blend", 30.0),
     freq("crossover", "Crossover", 60.0, 600.0, 180.0)], families=BASS, ins=1, outs=2)

# ---- stomps ----------------------------------------------------------------------------------


def drive_params(tone=5.0, level_panel=5.0, drive=5.0, extra=()):
    return [knob("drive", "Drive", drive, "t40"), knob("tone", "Tone", tone), level("level", "Level", level_panel),
            *extra]


unit("ZELT_AmberDrive", "Amber Drive", "stomp", pw="distortion", bypass=True,
     params=drive_params(extra=[switch("midHump", "Mid Hump", True), freq("hiCut", "High Cut", 2000.0, 12000.0, 7000.0)]),
     vx_params=["drive", "tone", "level", "midHump"], families=BOTH,
     offer={"brantor-vx": {"stomp": "AMBER OD"}, "dravik-vx": {"stomp": "AMBER OD"}},
     design=case_design("amber", "drive", "barrel", "s", "#000000"))
unit("ZELT_GlassBoost", "Glass Boost", "stomp", pw="distortion", bypass=True,
     params=[trim("boost", "Boost", 6.0, 0.0, 20.0), knob("bright", "Bright", 4.0), switch("fat", "Fat", False)],
     families=BOTH, offer={"brantor-vx": {"stomp": "BOOST"}, "dravik-vx": {"stomp": "BOOST"}},
     design=case_design("sky", "boost"))
unit("ZELT_FuzzBloom", "Bloom Fuzz", "stomp", pw="distortion", bypass=True,
     params=[knob("fuzz", "Fuzz", 7.0, "t30"), knob("tone", "Tone", 5.5), level("level", "Level", 5.0),
             choice("voicing", "Voicing", ["silicon", "germanium", "gated"], ["SILICON", "GERMANIUM", "GATED"], "silicon"),
             knob("bias", "Bias", 5.0)],
     vx_params=["fuzz", "tone", "level", "voicing"], families=BOTH,
     offer={"brantor-vx": {"stomp": "FUZZ"}, "dravik-vx": {"stomp": "FUZZ"}},
     design=case_design("", "", "chickenhead", "m", "#ffffff", stem="case_bloom"))
unit("ZELT_RazorDist", "Razor Distortion", "stomp", pw="distortion", bypass=True, short="Razor",
     params=drive_params(4.5, 4.0, 7.0, [knob("contour", "Contour", 6.0), switch("tight", "Tight", True)]),
     vx_params=["drive", "tone", "level", "contour"], offer={"brantor-vx": {"stomp": "RAZOR"}},
     design=case_design("", "", "pointer", "m", "#ff2900", stem="case_razor"))
unit("ZELT_VelvetComp", "Velvet Compressor", "stomp", pw="dynamics", bypass=True, short="Velvet",
     params=[knob("sustain", "Sustain", 5.0), knob("attack", "Attack", 4.0), level("level", "Level", 6.0),
             percent("blend", "Blend", 100.0), steps("ratio", "Ratio", 2, 8, 4, 2)],
     vx_params=["sustain", "attack", "level", "blend"], families=BOTH,
     offer={"brantor-vx": {"stomp": "COMP"}, "dravik-vx": {"stomp": "COMP"}},
     design=case_design("ivory", "compressor", "radio_top_ivory", "s", "#000000"))
unit("ZELT_OctaFuzz", "Octave Fuzz", "stomp", pw="distortion", bypass=True,
     params=[knob("fuzz", "Fuzz", 8.0, "t30"), knob("octave", "Octave", 6.0), level("level", "Level", 5.0)],
     offer={"brantor-vx": {"stomp": "OCT FUZZ"}}, design=case_design("violet", "fuzz"))
unit("ZELT_TrebleLift", "Treble Lift", "stomp", pw="distortion", bypass=True,
     params=[knob("boost", "Boost", 6.0), choice("range", "Range", ["full", "mid", "treble"], ["FULL", "MID", "TREBLE"], "treble")],
     offer={"brantor-vx": {"stomp": "TREBLE"}}, design=case_design("", "", "thrift", "m", "#000000", stem="case_lift"))
unit("ZELT_AutoSwell", "Auto Swell", "stomp", pw="dynamics", bypass=True,
     params=[knob("sensitivity", "Sensitivity", 5.0, short="Sens"), time_ms("attack", "Attack", 10.0, 2000.0, 400.0),
             level("level", "Level", 7.0)], offer={"brantor-vx": {"stomp": "SWELL"}}, design=case_design("sky", "compressor",
             label="#000000"))
unit("ZELT_EnvFilter", "Envelope Filter", "stomp", pw="filter", bypass=True, short="Env Filter",
     params=[knob("sensitivity", "Sensitivity", 6.0, short="Sens"), knob("resonance", "Resonance", 5.0, short="Reso"),
             choice("direction", "Direction", ["up", "down"], ["UP", "DOWN"], "up"), percent("mix", "Mix", 100.0),
             freq("range", "Range", 200.0, 4000.0, 1200.0)],
     vx_params=["sensitivity", "resonance", "direction", "mix"], families=BOTH,
     offer={"brantor-vx": {"stomp": "ENV FILTR"}, "dravik-vx": {"stomp": "ENV FILTR", "mod": "ENV FILTR"}},
     design=case_design("lime", "filter"))
unit("ZELT_PitchOctave", "Octaver", "stomp", pw="pitch", bypass=True,
     params=[percent("octDown", "Octave Down", 60.0, "Oct Down"), percent("octUp", "Octave Up", 0.0, "Oct Up"),
             percent("dry", "Dry", 80.0)],
     families=BOTH, offer={"brantor-vx": {"stomp": "OCTAVER"}}, design=case_design("teal", "octave"))
unit("ZELT_FiveBand", "Five Band EQ", "stomp", pw="eq", bypass=True, short="5 Band EQ",
     params=[band("band100", "100"), band("band400", "400"), band("band800", "800"), band("band1k6", "1.6k"),
             band("band3k2", "3.2k"), trim("level", "Level", 0.0, -12.0, 12.0)],
     offer={"brantor-vx": {"stomp": "5 BAND EQ"}}, design=case_design("charcoal", "eq", label="#fefc5a", stomp="pad"))
unit("ZELT_BassGrit", "Bass Grit", "stomp", pw="distortion", bypass=True,
     params=[knob("grit", "Grit", 5.0, "t40"), percent("blend", "Blend", 50.0), knob("tone", "Tone", 5.0),
             level("level", "Level", 5.0), freq("lowPass", "Low Pass", 80.0, 400.0, 150.0)],
     vx_params=["grit", "blend", "tone", "level"], families=BASS, offer={"dravik-vx": {"stomp": "GRIT"}},
     design=case_design("crimson", "drive"))
unit("ZELT_SubSynth", "Sub Synth", "stomp", pw="pitch", bypass=True,
     params=[choice("wave", "Wave", ["square", "saw", "sine"], ["SQUARE", "SAW", "SINE"], "square"),
             knob("filter", "Filter", 4.0), percent("synth", "Synth", 60.0), percent("dry", "Dry", 70.0)],
     families=BASS, offer={"dravik-vx": {"stomp": "SUB SYNTH"}}, design=case_design("plum", "synth"))
unit("ZELT_LowDrive", "Low Drive", "stomp", pw="distortion", bypass=True,
     params=drive_params(5.0, 5.0, 4.0, [percent("blend", "Blend", 70.0)]), families=BASS,
     offer={"dravik-vx": {"stomp": "LOW DRIVE"}}, design=case_design("olive", "distortion"))
unit("ZELT_BassComp", "Bass Squeeze", "stomp", pw="dynamics", bypass=True, short="Squeeze",
     params=[knob("squeeze", "Squeeze", 5.0), knob("attack", "Attack", 3.0), level("level", "Level", 6.0),
             steps("ratio", "Ratio", 2, 10, 4, 2)], vx_params=["squeeze", "attack", "level"], families=BASS,
     offer={"dravik-vx": {"stomp": "SQUEEZE"}}, design=case_design("sand", "compressor", label="#000000"))

# ---- modulation ------------------------------------------------------------------------------


def mod_params(rate=1.5, depth=5.0, extra=()):
    return [rate_hz("rate", "Rate", 0.1, 10.0, rate), knob("depth", "Depth", depth), *extra]


unit("ZELT_SilkChorus", "Silk Chorus", "mod", pw="modulation", bypass=True,
     params=mod_params(0.8, 5.0, [percent("mix", "Mix", 50.0), knob("tone", "Tone", 6.0), switch("stereo", "Stereo", True)]),
     vx_params=["rate", "depth", "mix", "tone"], families=BOTH,
     offer={"brantor-vx": {"mod": "CHORUS"}, "dravik-vx": {"mod": "CHORUS"}}, design=case_design("cobalt", "chorus"))
unit("ZELT_JetFlanger", "Jet Flanger", "mod", pw="modulation", bypass=True,
     params=mod_params(0.3, 6.0, [knob("feedback", "Feedback", 6.0, short="Regen"), knob("manual", "Manual", 4.0)]),
     families=BOTH, offer={"brantor-vx": {"mod": "FLANGER"}, "dravik-vx": {"mod": "FLANGER"}},
     design=case_design("", "", "chickenhead_ivory", "m", "#000000", stem="case_jet"))
unit("ZELT_PhaseOrbit", "Orbit Phaser", "mod", pw="modulation", bypass=True,
     params=mod_params(0.6, 7.0, [steps("stages", "Stages", 2, 12, 4, 2), knob("feedback", "Feedback", 3.0)]),
     families=BOTH, offer={"brantor-vx": {"mod": "PHASER"}, "dravik-vx": {"mod": "PHASER"}},
     design=case_design("tangerine", "phaser"))
unit("ZELT_TremoloBias", "Bias Tremolo", "mod", pw="modulation", bypass=True, tap="rate",
     params=mod_params(4.5, 6.0, [choice("shape", "Shape", ["sine", "triangle", "square"], ["SINE", "TRI", "SQUARE"], "sine"),
                                  level("level", "Level", 7.0)]),
     families=BOTH, offer={"brantor-vx": {"mod": "TREMOLO"}, "dravik-vx": {"mod": "TREMOLO"}},
     design=case_design("", "", "fluted", "m", "#fefc5a", stem="case_bias"))
unit("ZELT_RotaryDrum", "Rotary Drum", "mod", pw="modulation", bypass=True, tap="rate",
     params=mod_params(6.0, 7.0, [choice("speed", "Speed", ["slow", "fast"], ["SLOW", "FAST"], "slow"),
                                  knob("drive", "Drive", 2.0), knob("ramp", "Ramp", 5.0)]),
     vx_params=["rate", "depth", "speed", "drive"], offer={"brantor-vx": {"mod": "ROTARY"}},
     design=case_design("", "", "radio_angle_ivory", "m", "#000000", stem="case_rotary"))
unit("ZELT_DeepVibe", "Deep Vibrato", "mod", pw="modulation", bypass=True,
     params=mod_params(5.0, 4.0, [switch("chorusMode", "Chorus Mode", False, "Chorus")]), families=BOTH,
     offer={"brantor-vx": {"mod": "VIBRATO"}, "dravik-vx": {"mod": "VIBRATO"}}, design=case_design("rose", "vibrato"))
unit("ZELT_RingMod", "Ring Modulator", "mod", pw="modulation", bypass=True, short="Ring Mod",
     params=[freq("carrier", "Carrier", 20.0, 2000.0, 440.0), percent("mix", "Mix", 50.0), knob("lfo", "LFO", 0.0)],
     families=BOTH, offer={"brantor-vx": {"mod": "RING MOD"}, "dravik-vx": {"mod": "RING MOD"}},
     design=case_design("jade", "ringmod"))

# ---- delay -----------------------------------------------------------------------------------


def delay_params(ms, fb, mix, extra):
    return [time_ms("time", "Time", 20.0, 2000.0, ms), percent("feedback", "Feedback", fb, "Repeats"),
            percent("mix", "Mix", mix), *extra,
            choice("subdivision", "Subdivision", *SUBDIV, "quarter", "Subdiv"), switch("trails", "Trails", True)]


unit("ZELT_TapeEcho", "Tape Echo", "delay", bypass=True, tap="time",
     params=delay_params(380.0, 35.0, 30.0, [knob("wow", "Wow", 3.0), knob("age", "Tape Age", 4.0, short="Age")]),
     vx_params=["time", "feedback", "mix", "wow", "age"], families=BOTH,
     offer={"brantor-vx": {"delay": "TAPE"}, "dravik-vx": {"delay": "TAPE"}},
     design=case_design("", "", "chickenhead", "m", "#fefc5a", stem="case_tape"))
unit("ZELT_CrystalDelay", "Crystal Delay", "delay", bypass=True, tap="time",
     params=delay_params(450.0, 30.0, 25.0, [knob("modulation", "Modulation", 1.0, short="Mod")]),
     vx_params=["time", "feedback", "mix", "modulation"], families=BOTH,
     offer={"brantor-vx": {"delay": "DIGITAL"}, "dravik-vx": {"delay": "DIGITAL"}},
     design=case_design("claret", "delay"))
unit("ZELT_BucketDelay", "Bucket Delay", "delay", bypass=True, tap="time",
     params=delay_params(300.0, 40.0, 35.0, [knob("tone", "Tone", 4.0)]),
     vx_params=["time", "feedback", "mix", "tone"], families=BOTH,
     offer={"brantor-vx": {"delay": "ANALOG"}, "dravik-vx": {"delay": "ANALOG"}},
     design=case_design("copper", "delay", "skirted", "m"))

# ---- reverb ----------------------------------------------------------------------------------


def verb_params(decay, mix, extra=()):
    return [knob("decay", "Decay", decay), percent("mix", "Mix", mix), *extra,
            freq("lowCut", "Low Cut", 20.0, 500.0, 80.0), switch("trails", "Trails", True)]


unit("ZELT_SpringTank", "Spring Tank", "reverb", bypass=True,
     params=verb_params(5.0, 30.0, [knob("dwell", "Dwell", 6.0), knob("tone", "Tone", 6.0)]),
     vx_params=["dwell", "decay", "mix", "tone"], offer={"brantor-vx": {"reverb": "SPRING"}},
     design=case_design("", "", "radio_top_dark", "m", "#ffffff", stem="case_spring"))
unit("ZELT_GrandHall", "Grand Hall", "reverb", bypass=True,
     params=verb_params(7.0, 25.0, [time_ms("preDelay", "Pre Delay", 0.0, 200.0, 20.0, "Pre"), knob("tone", "Tone", 5.0)]),
     vx_params=["decay", "preDelay", "mix", "tone"], offer={"brantor-vx": {"reverb": "HALL"}},
     design=case_design("mustard", "reverb", label="#000000"))
unit("ZELT_SteelPlate", "Steel Plate", "reverb", bypass=True,
     params=verb_params(5.5, 25.0, [knob("damping", "Damping", 4.0, short="Damp")]),
     vx_params=["decay", "mix", "damping"], families=BOTH,
     offer={"brantor-vx": {"reverb": "PLATE"}, "dravik-vx": {"delay": "PLATE"}}, design=case_design("slate", "reverb"))
unit("ZELT_SmallRoom", "Small Room", "reverb", bypass=True,
     params=verb_params(3.0, 20.0, [knob("size", "Size", 4.0)]), vx_params=["decay", "mix", "size"], families=BOTH,
     offer={"brantor-vx": {"reverb": "ROOM"}, "dravik-vx": {"delay": "ROOM"}}, design=case_design("olive", "reverb"))
unit("ZELT_Shimmer", "Shimmer", "reverb", bypass=True,
     params=verb_params(8.0, 35.0, [percent("shimmer", "Shimmer", 50.0), choice("interval", "Interval",
                        ["octave", "fifth", "twoOctaves"], ["OCTAVE", "FIFTH", "2 OCT"], "octave")]),
     vx_params=["decay", "mix", "shimmer", "interval"], offer={"brantor-vx": {"reverb": "SHIMMER"}},
     design=case_design("", "", "fluted", "m", "#000000", stem="case_shimmer"))

# ---- guitar amplifiers -----------------------------------------------------------------------
# (id, display name, detail name, gain taper, bass/mid/treble panel defaults, VX orderBMT, design)
GUITAR_AMPS = [
    ("ZELT_Cadence", "Cadence Clean", "Cadence Clean", 3.0, [0, 1, 2, 3, 4], amp_design("1964_cadence", "skirted", label="#ffffff", face="#1d1d1d", panel="#d9d9d9")),
    ("ZELT_Kestrel", "Kestrel Tweed", "Kestrel Tweed", 5.0, [0, 3, 2, 1, 4], amp_design("1957_kestrel", "chickenhead", label="#000000", face="#c9a86a", panel="#b8925a")),
    ("ZELT_Ashcombe", "Ashcombe Chime", "Ashcombe Chime", 4.5, [0, 3, 2, 1, 4], amp_design("1962_ashcombe", "chickenhead_ivory", label="#ffffff", face="#5a1f1f", panel="#c4a470")),
    ("ZELT_Thornbury", "Thornbury Crunch", "Thornbury Crunch", 6.0, [0, 1, 2, 3, 4], amp_design("1968_thornbury", "british_gold", label="#000000", face="#111111", panel="#d4b35a")),
    ("ZELT_Ravenhall", "Ravenhall Lead", "Ravenhall Lead", 7.0, [0, 1, 2, 3, 4], amp_design("1981_ravenhall", "british_gold", label="#000000", face="#141414", panel="#caa94c")),
    ("ZELT_Ironvale", "Ironvale High Gain", "Ironvale High Gain", 7.5, [0, 1, 2, 3, 4], amp_design("1994_ironvale", "british_silver", label="#ffffff", face="#202020", panel="#8c8c8c")),
    ("ZELT_Obsidian", "Obsidian Metal", "Obsidian Metal", 8.0, [0, 1, 2, 3, 4], amp_design("2005_obsidian", "pointer", label="#ff2900", face="#0c0c0c", panel="#262626")),
    ("ZELT_Saltmarsh", "Saltmarsh Blues", "Saltmarsh Blues", 5.5, [0, 3, 2, 1, 4], amp_design("1959_saltmarsh", "chickenhead", label="#000000", face="#d7c29a", panel="#a57f4a")),
    ("ZELT_Velour", "Velour Jazz", "Velour Jazz", 2.5, [0, 1, 2, 3, 4], amp_design("1971_velour", "skirted_front", label="#ffffff", face="#2a2a2a", panel="#6f6f6f")),
    ("ZELT_Copperline", "Copperline Boutique", "Copperline Boutique", 6.0, [0, 1, 2, 3, 4], amp_design("3rd_party_copper", "thrift", label="#000000", face="#7a4a2a", panel="#e2c9a2")),
    ("ZELT_Sundial", "Sundial Studio", "Sundial Studio", 3.5, [0, 1, 2, 3, 4], amp_design("talsen_sundial", "fluted", label="#fefc5a", face="#1a1a2e", panel="#30304a", talsen=True)),
    ("ZELT_Greywolf", "Greywolf Heavy", "Greywolf Heavy", 8.0, [0, 1, 2, 3, 4], amp_design("1998_greywolf", "pointer", label="#ffffff", face="#161616", panel="#3b3b3b")),
    ("ZELT_Harbour", "Harbour Surf", "Harbour Surf", 3.0, [0, 3, 2, 1, 4], amp_design("1963_harbour", "skirted", label="#ffffff", face="#e8e1cf", panel="#2e2e2e")),
    ("ZELT_Emberglow", "Emberglow Vintage", "Emberglow Vintage", 5.0, [0, 3, 2, 1, 4], amp_design("1966_emberglow", "radio_top_dark", label="#ffffff", face="#3d2b1f", panel="#9c7b54")),
    ("ZELT_Quarry", "Quarry Stack", "Quarry Stack", 7.0, [0, 1, 2, 3, 4], amp_design("1977_quarry", "british_silver", label="#000000", face="#1b1b1b", panel="#bcbcbc")),
    ("ZELT_Brightwater", "Brightwater Country", "Brightwater Country", 3.0, [0, 3, 2, 1, 4], amp_design("1969_brightwater", "skirted", label="#ffffff", face="#202020", panel="#cfcfcf")),
    ("ZELT_Cinder", "Cinder Punk", "Cinder Punk", 7.0, [0, 1, 2, 3, 4], amp_design("3rd_party_cinder", "radio_top_dark", label="#ff2900", face="#2b0d0d", panel="#555555")),
    ("ZELT_Nightjar", "Nightjar Modern", "Nightjar Modern", 7.5, [0, 1, 2, 3, 4], amp_design("2012_nightjar", "pointer", label="#ffffff", face="#0f1418", panel="#2a3a44")),
    ("ZELT_Aurelle", "Aurelle Hi-Fi", "Aurelle Hi-Fi", 4.0, [0, 1, 2, 3, 4], amp_design("talsen_aurelle", "fluted", "l", label="#fefc5a", face="#101010", panel="#242424", talsen=True)),
]


def guitar_amp_params(gain):
    return [knob("gain", "Gain", gain, "t40"), knob("bass", "Bass", 5.0), knob("mid", "Middle", 5.0, short="Mid"),
            knob("treble", "Treble", 5.5), level("volume", "Volume", 6.0),
            knob("presence", "Presence", 5.0), switch("bright", "Bright", False),
            choice("cabsimType", "Cabinet", *CABS, "closed4x12", short="Cab"), knob("sag", "Sag", 3.0)]


for uid, name, detail, gain, bmt, design in GUITAR_AMPS:
    unit(uid, name, "amp", bypass=False, params=guitar_amp_params(gain),
         vx_params=["gain", "bass", "mid", "treble", "volume"], vx_order=bmt, order=bmt + [5, 6, 7, 8],
         offer={"brantor-vx": {"amp": name.split()[0].upper()[:11]}}, design=design, detail=detail,
         short=name.split()[0])

# The acoustic voicing has a body control instead of a tone stack order.
unit("ZELT_Lumen", "Lumen Acoustic", "amp", bypass=False, short="Lumen",
     params=[knob("body", "Body", 5.0), knob("bass", "Bass", 5.0), knob("mid", "Middle", 5.0, short="Mid"),
             knob("treble", "Treble", 6.0), knob("sparkle", "Sparkle", 4.0), level("volume", "Volume", 6.0),
             choice("pickup", "Pickup", ["piezo", "magnetic", "mic"], ["PIEZO", "MAGNETIC", "MIC"], "piezo")],
     vx_params=["body", "bass", "mid", "treble", "sparkle", "volume"], order=[1, 2, 3, 0, 4, 5, 6],
     offer={"brantor-vx": {"amp": "LUMEN"}},
     design=amp_design("talsen_lumen", "barrel", "s", label="#000000", face="#d8c8a8", panel="#8a6a44", talsen=True))
# Keep the acoustic model at the end of the clean models in the menu.
UNITS.insert(UNITS.index(BY_ID["ZELT_Sundial"]) + 1, UNITS.pop())

# ---- bass amplifiers -------------------------------------------------------------------------
BASS_AMPS = [
    ("ZELT_Deepwell", "Deepwell Classic", 4.0, amp_design("1969_deepwell", "chickenhead", label="#ffffff", face="#1c1c1c", panel="#b0b0b0")),
    ("ZELT_Granite", "Granite Solid", 3.0, amp_design("1985_granite", "radio_top_dark", label="#ffffff", face="#262626", panel="#7d7d7d")),
    ("ZELT_Fathom", "Fathom Tube", 5.0, amp_design("1972_fathom", "skirted", label="#ffffff", face="#1e2a36", panel="#c0c8d0")),
    ("ZELT_Bedrock", "Bedrock Vintage", 4.5, amp_design("1964_bedrock", "chickenhead_ivory", label="#000000", face="#4a4a4a", panel="#d8d0c0")),
    ("ZELT_Loamside", "Loamside Warm", 3.5, amp_design("1975_loamside", "skirted_front", label="#ffffff", face="#3b2a1e", panel="#a08060")),
    ("ZELT_Rumblefield", "Rumblefield Drive", 6.5, amp_design("1990_rumblefield", "pointer", label="#ff2900", face="#151515", panel="#3a3a3a")),
    ("ZELT_Undertow", "Undertow Fuzz", 8.0, amp_design("3rd_party_undertow", "thrift", label="#000000", face="#5c3a6e", panel="#d0c0e0")),
    ("ZELT_Basalt", "Basalt Modern", 4.0, amp_design("2010_basalt", "british_silver", label="#ffffff", face="#101010", panel="#9a9a9a")),
    ("ZELT_Keelhaul", "Keelhaul Grind", 7.0, amp_design("1999_keelhaul", "pointer", label="#ffffff", face="#0d0d0d", panel="#2c2c2c")),
    ("ZELT_Mudlark", "Mudlark Soul", 3.5, amp_design("1966_mudlark", "chickenhead", label="#000000", face="#b89a6a", panel="#6a4a2a")),
    ("ZELT_Ironwood", "Ironwood Stack", 6.0, amp_design("1978_ironwood", "british_gold", label="#000000", face="#181818", panel="#c8a850")),
    ("ZELT_Slatebridge", "Slatebridge Hi-Fi", 2.5, amp_design("talsen_slatebridge", "fluted", label="#fefc5a", face="#141820", panel="#283040", talsen=True)),
    ("ZELT_Lowtide", "Lowtide Studio", 3.0, amp_design("talsen_lowtide", "fluted", "l", label="#fefc5a", face="#0e0e14", panel="#22222c", talsen=True)),
    ("ZELT_Moorland", "Moorland Jazz", 2.5, amp_design("1970_moorland", "skirted", label="#ffffff", face="#2a2a2a", panel="#8a8a8a")),
    ("ZELT_Tarnish", "Tarnish Punk", 7.5, amp_design("3rd_party_tarnish", "radio_top_dark", label="#ff2900", face="#301010", panel="#505050")),
    ("ZELT_Marrow", "Marrow Dub", 4.0, amp_design("1979_marrow", "barrel", "s", label="#ffffff", face="#102010", panel="#406040")),
    ("ZELT_Anvilhead", "Anvilhead Metal", 8.0, amp_design("2008_anvilhead", "pointer", label="#ff2900", face="#080808", panel="#1c1c1c")),
    ("ZELT_Driftline", "Driftline Clean", 2.0, amp_design("1982_driftline", "skirted_front", label="#ffffff", face="#e0e0e0", panel="#303030")),
]
UNOFFERED_BASS = {"ZELT_Tarnish", "ZELT_Marrow"}
BMT_BASS = {"ZELT_Deepwell": [0, 3, 2, 1, 4], "ZELT_Bedrock": [0, 1, 2, 3, 4]}


def bass_amp_params(gain):
    return [knob("gain", "Gain", gain, "t40"), knob("bass", "Bass", 5.5), knob("lowMid", "Low Mid", 5.0),
            knob("highMid", "High Mid", 5.0), knob("treble", "Treble", 5.0), level("volume", "Volume", 6.0),
            switch("ultraLow", "Ultra Low", False), choice("cabsimType", "Cabinet", *BASS_CABS, "ported4x10", short="Cab"),
            knob("compress", "Compress", 2.0)]


for uid, name, gain, design in BASS_AMPS:
    bmt = BMT_BASS.get(uid)
    params = bass_amp_params(gain)
    if bmt:
        # The two vintage heads have a plain three-band stack.
        params[2] = knob("mid", "Middle", 5.0, short="Mid")
        del params[3]
        vx = ["gain", "bass", "mid", "treble", "volume"]
        order = bmt + [5, 6, 7]
    else:
        vx = ["gain", "bass", "lowMid", "highMid", "treble", "volume"]
        order = [0, 1, 2, 3, 4, 5, 6, 7, 8]
    # Models the editor does not offer are never drawn, so they have no design.
    offered = uid not in UNOFFERED_BASS
    offer = {"dravik-vx": {"amp": name.split()[0].upper()[:11]}} if offered else None
    unit(uid, name, "amp", bypass=False, params=params, vx_params=vx, vx_order=bmt, dravik_order=bmt, order=order,
         families=BASS, offer=offer, design=design if offered else None, short=name.split()[0])

# ---- the older series only -------------------------------------------------------------------
OLD_AMPS = ["Foxglove Crunch", "Brambling Clean", "Larkspur Lead", "Wrenfield Blues", "Ironbark Heavy",
            "Sable Jazz", "Dunmore Chime", "Caskwood Tweed", "Hollowell Drive", "Pinecrest Country",
            "Stormcrow Metal", "Tallow Vintage", "Birchmoor Studio", "Gallow Punk", "Redfern Crunch",
            "Silverbirch Clean", "Coldharbour Stack", "Mossgrove Warm", "Blackwater Bass", "Heathland Bass",
            "Oxbow Bass", "Juniper Acoustic"]
for i, name in enumerate(OLD_AMPS):
    word = name.split()[0]
    bass = name.endswith("Bass")
    gain = 2.5 + (i * 37 % 60) / 10.0
    params = bass_amp_params(gain) if bass else guitar_amp_params(gain)
    if i % 3 == 0:
        params.append(knob("depth", "Depth", 4.0))
        params.append(switch("boost", "Boost", False))
    order = list(range(len(params)))
    order[1], order[3] = order[3], order[1]
    unit("ZELT_" + word, name, "amp", bypass=False, params=params, order=order, families=("pw",), short=word)

OLD_EFFECTS = [
    ("Scorch Drive", "distortion", "drive"), ("Copper Fuzz", "distortion", "fuzz"), ("Marble Boost", "distortion", "boost"),
    ("Hornet Fuzz", "distortion", "fuzz"), ("Granite Dist", "distortion", "dist"), ("Honey Drive", "distortion", "drive"),
    ("Sizzle Dist", "distortion", "dist"), ("Pebble Boost", "distortion", "boost"), ("Thunder Drive", "distortion", "drive"),
    ("Stinger Fuzz", "distortion", "fuzz"), ("Clip Crusher", "distortion", "dist"), ("Cream Drive", "distortion", "drive"),
    ("Ribbon Chorus", "modulation", "chorus"), ("Swirl Flanger", "modulation", "flanger"), ("Comet Phaser", "modulation", "phaser"),
    ("Pulse Tremolo", "modulation", "tremolo"), ("Warble Vibe", "modulation", "chorus"), ("Tide Phaser", "modulation", "phaser"),
    ("Orbit Chorus", "modulation", "chorus"), ("Whirl Rotary", "modulation", "tremolo"), ("Ripple Flanger", "modulation", "flanger"),
    ("Slicer", "modulation", "tremolo"), ("Doubler", "modulation", "chorus"),
    ("Talk Box", "filter", "filter"), ("Quack Filter", "filter", "filter"), ("Sweep Wah", "filter", "wah"),
    ("Touch Wah", "filter", "wah"), ("Step Filter", "filter", "filter"), ("Formant Filter", "filter", "filter"),
    ("Harmony Shift", "pitch", "pitch"), ("Pitch Bend", "pitch", "pitch"), ("Detune", "pitch", "pitch"),
    ("Octave Up", "pitch", "pitch"), ("Twelve String", "pitch", "pitch"),
    ("Squash Comp", "dynamics", "comp"), ("Studio Comp", "dynamics", "comp"), ("Swell", "dynamics", "comp"),
    ("Limiter", "dynamics", "comp"), ("Noise Hush", "dynamics", "gate"),
    ("Echo Drum", "delay", "delay"), ("Reverse Delay", "delay", "delay"), ("Ping Pong Delay", "delay", "delay"),
    ("Lo-Fi Delay", "delay", "delay"), ("Multi Tap", "delay", "delay"), ("Ducking Delay", "delay", "delay"),
    ("Cathedral", "reverb", "reverb"), ("Chamber", "reverb", "reverb"), ("Gated Verb", "reverb", "reverb"),
    ("Cave Verb", "reverb", "reverb"), ("Bloom Verb", "reverb", "reverb"), ("Ambient Wash", "reverb", "reverb"),
    ("Parametric EQ", "eq", "eq"), ("Graphic EQ", "eq", "eq"), ("Tilt EQ", "eq", "eq"),
    ("Volume Pedal", "utility", "volume"), ("Mono Summer", "utility", "utility"), ("Looper Send", "utility", "utility"),
]


def old_effect_params(kind, i):
    if kind in ("drive", "dist", "fuzz", "boost"):
        return drive_params(4.0 + i % 4, 5.0, 3.0 + i % 6, [knob("bass", "Bass", 5.0), knob("treble", "Treble", 5.0)])
    if kind in ("chorus", "flanger", "phaser", "tremolo"):
        return mod_params(0.5 + (i % 5) * 0.7, 5.0, [percent("mix", "Mix", 50.0), knob("feedback", "Feedback", 3.0)])
    if kind in ("filter", "wah"):
        return [knob("sensitivity", "Sensitivity", 5.0, short="Sens"), knob("resonance", "Resonance", 6.0, short="Reso"),
                freq("range", "Range", 200.0, 4000.0, 1000.0), percent("mix", "Mix", 100.0)]
    if kind == "pitch":
        return [steps("interval", "Interval", -24, 24, 12, units="st"), steps("detune", "Detune", -50, 50, 0, units="ct"),
                percent("mix", "Mix", 50.0)]
    if kind == "comp":
        return [knob("sustain", "Sustain", 5.0), knob("attack", "Attack", 4.0), level("level", "Level", 6.0),
                steps("ratio", "Ratio", 2, 20, 4, 2)]
    if kind == "gate":
        return [trim("threshold", "Threshold", -50.0, -80.0, 0.0), time_ms("release", "Release", 5.0, 500.0, 80.0)]
    if kind == "delay":
        return delay_params(250.0 + 50 * (i % 6), 30.0, 30.0, [knob("tone", "Tone", 5.0)])
    if kind == "reverb":
        return verb_params(4.0 + i % 5, 25.0, [knob("tone", "Tone", 5.0)])
    if kind == "eq":
        return [band("low", "Low"), band("mid", "Mid"), band("high", "High"), freq("midFreq", "Mid Freq", 200.0, 5000.0, 800.0),
                trim("level", "Level", 0.0, -12.0, 12.0)]
    if kind == "volume":
        return [level("volume", "Volume", 10.0), level("minimum", "Minimum", 0.0, "Min")]
    return [percent("balance", "Balance", 50.0)]


FIXMES = {"ZELT_TalkBox": "formant table still guessed; revisit with the voice recordings",
          "ZELT_Detune": "detune range differs between firmware revisions",
          "ZELT_MultiTap": "tap pattern list not final",
          "ZELT_LooperSend": "send level not yet calibrated"}
for i, (name, sub, kind) in enumerate(OLD_EFFECTS):
    uid = "ZELT_" + "".join(w.capitalize() for w in name.replace("-", " ").split())
    utility = sub == "utility"
    unit(uid, name, "utility" if utility else sub, pw=sub, bypass=None if utility else True,
         tap="time" if kind == "delay" else None, params=old_effect_params(kind, i), families=("pw",),
         fixme=FIXMES.get(uid))

# The studio channel strip is the largest unit of the older series.
CHANNEL = [trim("inputTrim", "Input Trim"), switch("phase", "Phase", False),
           freq("lowCut", "Low Cut", 20.0, 300.0, 40.0), freq("highCut", "High Cut", 2000.0, 20000.0, 18000.0),
           trim("gateThreshold", "Gate Threshold", -70.0, -90.0, 0.0), time_ms("gateRelease", "Gate Release", 5.0, 500.0, 100.0),
           trim("compThreshold", "Comp Threshold", -18.0, -60.0, 0.0), steps("compRatio", "Comp Ratio", 1, 20, 3),
           time_ms("compAttack", "Comp Attack", 0.1, 100.0, 10.0), time_ms("compRelease", "Comp Release", 10.0, 1000.0, 120.0),
           trim("makeup", "Makeup", 0.0, 0.0, 24.0), band("lowGain", "Low"), freq("lowFreq", "Low Freq", 30.0, 400.0, 100.0),
           band("lowMidGain", "Low Mid"), freq("lowMidFreq", "Low Mid Freq", 100.0, 2000.0, 400.0),
           band("highMidGain", "High Mid"), freq("highMidFreq", "High Mid Freq", 500.0, 8000.0, 2500.0),
           band("highGain", "High"), freq("highFreq", "High Freq", 2000.0, 16000.0, 8000.0),
           knob("saturation", "Saturation", 2.0), percent("width", "Width", 100.0), level("output", "Output", 8.0),
           switch("meterPost", "Meter Post", True)]
unit("ZELT_ChannelStrip", "Studio Channel Strip", "utility", pw="dynamics", bypass=True, short="Channel",
     params=CHANNEL, families=("pw",), ins=2, outs=2)

# --------------------------------------------------------------------------------------------
# Product profiles: the slots of each family, in menu order.
PROFILES = {
    "brantor-vx": {"productFamily": "brantor",
                   "categories": [["stomp", "STOMP"], ["mod", "MOD"], ["delay", "DELAY"], ["reverb", "RVRB"]]},
    "dravik-vx": {"productFamily": "dravik",
                  "categories": [["stomp", "STOMP"], ["mod", "MOD"], ["delay", "DELAY"], ["eq", "EQ"]]},
}
SLOTS = {"brantor-vx": ["stomp", "mod", "amp", "delay", "reverb"], "dravik-vx": ["stomp", "mod", "amp", "eq", "delay"]}
PRODUCT = {"brantor-vx": "brantor-vx", "dravik-vx": "dravik-vx"}
SHARED_PRESET_ID = "5b1e7c3a-94d2-4f6b-a8e0-2c71d9f4b368"
SHARED_TIMESTAMP = 1726531200
EMPTY_AMP = {"brantor-vx": "ZELT_Cadence", "dravik-vx": "ZELT_Deepwell"}


# --------------------------------------------------------------------------------------------
# Factory presets: a named sound per row, built from a style (which units, where the knobs sit).

def node_values(uid, family, panel=None, bypassed=False, extra=None):
    """The values a node of this unit writes: every parameter of the merged older-series and VX
    definitions, reserved ones included, at the unit defaults unless a panel setting moves them."""
    record = BY_ID[uid]
    values = {}
    if record.get("hasBypass"):
        values["bypass"] = bypassed
    params = {p["controlId"]: p for p in record["parameters"]}
    for p in record["parameters"]:
        values[p["controlId"]] = p["default"]
    if record.get("hasTap"):
        values["tapTimeBPM"] = 120.0
    for cid, setting in (panel or {}).items():
        p = params[cid]
        if p["controlType"] == "continuous" and "remap" in p and p["remap"]["max"] == 10:
            values[cid] = round(p["min"] + (p["max"] - p["min"]) * taper_calc(p["taper"], setting / 10.0), 6)
        elif p["controlType"] == "continuous" and p.get("units") == "%":
            values[cid] = round(setting / 100.0, 6)
        else:
            values[cid] = setting
    for cid, v in (extra or {}).items():
        values[cid] = v
    if record.get("hasTap"):
        tap = record["tapParameter"]
        if record["tapParameter"] == "time":
            values["tapTimeBPM"] = round(60000.0 / values[tap], 1)
        else:
            values["tapTimeBPM"] = round(values[tap] * 60.0, 1)
        values["tapTimeBPM"] = min(2000.0, max(30.0, values["tapTimeBPM"]))
    return values


STYLES = {
    # style: amps, stomp choices, mod choices, delay choices, reverb choices, gain range
    "clean": (["ZELT_Cadence", "ZELT_Sundial", "ZELT_Aurelle", "ZELT_Harbour", "ZELT_Velour"],
              [None, "ZELT_VelvetComp", "ZELT_GlassBoost"], [None, "ZELT_SilkChorus", "ZELT_TremoloBias", "ZELT_PhaseOrbit"],
              ["ZELT_CrystalDelay", "ZELT_BucketDelay", None], ["ZELT_GrandHall", "ZELT_SteelPlate", "ZELT_SpringTank"], (2.0, 4.0)),
    "crunch": (["ZELT_Thornbury", "ZELT_Ashcombe", "ZELT_Kestrel", "ZELT_Emberglow", "ZELT_Copperline"],
               [None, "ZELT_AmberDrive", "ZELT_TrebleLift", "ZELT_GlassBoost"], [None, None, "ZELT_PhaseOrbit", "ZELT_JetFlanger"],
               ["ZELT_BucketDelay", "ZELT_TapeEcho", None], ["ZELT_SmallRoom", "ZELT_SpringTank", "ZELT_SteelPlate"], (5.0, 7.0)),
    "blues": (["ZELT_Saltmarsh", "ZELT_Kestrel", "ZELT_Emberglow", "ZELT_Copperline"],
              ["ZELT_AmberDrive", None, "ZELT_VelvetComp"], [None, "ZELT_DeepVibe", "ZELT_TremoloBias", "ZELT_RotaryDrum"],
              ["ZELT_BucketDelay", "ZELT_TapeEcho"], ["ZELT_SpringTank", "ZELT_SmallRoom"], (4.5, 6.5)),
    "lead": (["ZELT_Ravenhall", "ZELT_Quarry", "ZELT_Copperline", "ZELT_Ironvale"],
             ["ZELT_AmberDrive", "ZELT_GlassBoost", None], [None, "ZELT_SilkChorus", "ZELT_JetFlanger"],
             ["ZELT_CrystalDelay", "ZELT_TapeEcho", "ZELT_BucketDelay"], ["ZELT_GrandHall", "ZELT_SteelPlate"], (6.5, 8.5)),
    "metal": (["ZELT_Obsidian", "ZELT_Greywolf", "ZELT_Ironvale", "ZELT_Nightjar"],
              ["ZELT_RazorDist", "ZELT_AmberDrive", None, "ZELT_FiveBand"], [None, None, "ZELT_JetFlanger"],
              [None, "ZELT_CrystalDelay"], ["ZELT_SmallRoom", None, "ZELT_SteelPlate"], (7.5, 9.5)),
    "punk": (["ZELT_Cinder", "ZELT_Thornbury", "ZELT_Quarry"],
             [None, "ZELT_FuzzBloom", "ZELT_OctaFuzz"], [None, None, "ZELT_RingMod"],
             [None, "ZELT_BucketDelay"], ["ZELT_SmallRoom", None], (7.0, 9.0)),
    "country": (["ZELT_Brightwater", "ZELT_Harbour", "ZELT_Cadence"],
                ["ZELT_VelvetComp", "ZELT_TrebleLift"], [None, "ZELT_TremoloBias"],
                ["ZELT_BucketDelay", "ZELT_TapeEcho"], ["ZELT_SpringTank", "ZELT_SmallRoom"], (2.5, 4.5)),
    "ambient": (["ZELT_Aurelle", "ZELT_Sundial", "ZELT_Cadence", "ZELT_Lumen"],
                [None, "ZELT_VelvetComp", "ZELT_EnvFilter"], ["ZELT_SilkChorus", "ZELT_DeepVibe", "ZELT_PhaseOrbit"],
                ["ZELT_CrystalDelay", "ZELT_TapeEcho"], ["ZELT_Shimmer", "ZELT_GrandHall"], (2.0, 4.0)),
    "fuzz": (["ZELT_Kestrel", "ZELT_Emberglow", "ZELT_Cinder", "ZELT_Ashcombe"],
             ["ZELT_FuzzBloom", "ZELT_OctaFuzz", "ZELT_PitchOctave"], [None, "ZELT_DeepVibe", "ZELT_RotaryDrum", "ZELT_RingMod"],
             ["ZELT_TapeEcho", None], ["ZELT_SpringTank", "ZELT_GrandHall"], (4.0, 6.0)),
    "funk": (["ZELT_Cadence", "ZELT_Harbour", "ZELT_Sundial"],
             ["ZELT_EnvFilter", "ZELT_VelvetComp"], [None, "ZELT_PhaseOrbit", "ZELT_SilkChorus"],
             [None], ["ZELT_SmallRoom", "ZELT_SteelPlate"], (2.5, 4.5)),
    "acoustic": (["ZELT_Lumen"], ["ZELT_VelvetComp", None, "ZELT_FiveBand"], [None, "ZELT_SilkChorus"],
                 [None, "ZELT_CrystalDelay"], ["ZELT_GrandHall", "ZELT_SmallRoom", "ZELT_SteelPlate"], (3.0, 6.0)),
}

BASS_STYLES = {
    "clean": (["ZELT_Driftline", "ZELT_Slatebridge", "ZELT_Lowtide", "ZELT_Basalt"],
              ["ZELT_BassComp", "ZELT_VelvetComp", None], [None, "ZELT_SilkChorus"],
              ["ZELT_SmallRoom", None, "ZELT_CrystalDelay"], (1.5, 3.5)),
    "vintage": (["ZELT_Deepwell", "ZELT_Bedrock", "ZELT_Fathom", "ZELT_Mudlark", "ZELT_Loamside"],
                ["ZELT_BassComp", None], [None, None, "ZELT_TremoloBias"], [None, "ZELT_SteelPlate", "ZELT_BucketDelay"], (3.5, 5.5)),
    "drive": (["ZELT_Rumblefield", "ZELT_Keelhaul", "ZELT_Ironwood", "ZELT_Granite"],
              ["ZELT_BassGrit", "ZELT_LowDrive", "ZELT_AmberDrive"], [None, "ZELT_JetFlanger"], [None, "ZELT_SmallRoom"], (5.5, 7.5)),
    "heavy": (["ZELT_Anvilhead", "ZELT_Keelhaul", "ZELT_Undertow"],
              ["ZELT_BassGrit", "ZELT_FuzzBloom", "ZELT_LowDrive"], [None, None, "ZELT_PhaseOrbit"], [None], (7.0, 9.0)),
    "funk": (["ZELT_Basalt", "ZELT_Driftline", "ZELT_Granite"],
             ["ZELT_EnvFilter", "ZELT_BassComp"], [None, "ZELT_EnvFilter", "ZELT_PhaseOrbit"], [None, "ZELT_SmallRoom"], (2.0, 4.0)),
    "synth": (["ZELT_Basalt", "ZELT_Lowtide", "ZELT_Granite"],
              ["ZELT_SubSynth", "ZELT_FuzzBloom"], ["ZELT_RingMod", "ZELT_JetFlanger", "ZELT_DeepVibe"],
              ["ZELT_CrystalDelay", "ZELT_TapeEcho"], (3.0, 5.0)),
    "jazz": (["ZELT_Moorland", "ZELT_Slatebridge", "ZELT_Lowtide"],
             ["ZELT_BassComp", None], [None, "ZELT_SilkChorus"], ["ZELT_SteelPlate", "ZELT_SmallRoom"], (1.5, 3.0)),
    "fuzz": (["ZELT_Undertow", "ZELT_Deepwell", "ZELT_Fathom"],
             ["ZELT_FuzzBloom", "ZELT_GlassBoost"], [None, "ZELT_DeepVibe"], ["ZELT_TapeEcho", None], (5.0, 7.0)),
}

# Two lines of up to eight characters; the amplifier shows them one above the other.
BRANTOR_PRESETS = """
clean: GLASS/CLEAN SUNDAY/MORNING CRYSTAL/CLEAR SPARKLE/CLEAN SILVER/LINING PURE/TONE BRIGHT/SIDE SOFT/FOCUS
clean: CLEAN/MACHINE DAYLIGHT/ARPEGGIO NEON/LIGHTS GOLDEN/HOUR CHIME/TIME WARM/BATH
crunch: ROCK/RHYTHM CLASSIC/CRUNCH STADIUM/ROCK GARAGE/DAYS BRITISH/CRUNCH POWER/CHORDS ARENA/RIFFS SPEED/DEMON
crunch: DIRT/ROAD OPEN/ROAD HIGHWAY/RHYTHM BARN/BURNER SAND/GRIT RED/LINE
blues: DELTA/BLUES MIDNIGHT/BLUES SLOW/BURN SMOKY/BAR TEXAS/HEAT CROSS/TOWN BLUE/MONDAY SWAMP/WATER
blues: RAINY/NIGHT JUKE/JOINT WHISKEY/NEAT SOUL/SHUFFLE
lead: SOARING/LEAD SOLO/FLIGHT SINGING/SUSTAIN HIGH/ALTITUDE HERO/SOLO LEGATO/LINES MELODIC/LEAD PHOENIX/WAIL
lead: CRY/OUT CREAMY/LEAD SKY/HIGH
metal: THRASH/ATTACK DJENT/MACHINE DOOM/RIFF CHUG/CHUG IRON/WILL BLACK/METAL SCOOPED/MIDS TIGHT/PALM
metal: DROP/TUNED MODERN/METAL VOLCANO/GAIN SOUND/WALL
punk: THREE/CHORD SNOTTY/PUNK SKATE/PARK RIOT/GRRL POGO/PIT BASEMENT/SHOW
country: CHICKEN/PICKIN TWANG/TOWN HONKY/TONK PEDAL/STEEL DUSTY/TRAIL WEST/COAST
ambient: SHIMMER/PADS CLOUD/NINE DREAM/STATE SPACE/WALK ETHER/WAVES GLACIER/DRIFT SLOW/MOTION NORTHERN/LIGHTS
ambient: STARFALL/SWELL
fuzz: FUZZ/FACTORY VELVET/FUZZ PSYCH/OUT SIXTIES/FUZZ DESERT/SUN BUZZ/SAW GRAVEL/ROAD
funk: FUNK/STRUT CHICKEN/SCRATCH DISCO/FEVER WAH/WAH GROOVE/MACHINE
acoustic: CAMPFIRE/STRUM COFFEE/HOUSE FOLK/PICKER STUDIO/ACOUSTIC
"""

DRAVIK_PRESETS = """
clean: CLEAN/BASS PURE/LOW STUDIO/DI ROUND/WOUND MODERN/CLEAN HIFI/BASS SMOOTH/GROOVE DEEP/CLEAN CLEAR/LOW PICK/CLEAN
clean: GOSPEL/CHOPS FRETLESS/SONG CRISP/ATTACK BRIGHT/BASS
vintage: SIXTIES/THUMP FLAT/WOUNDS MOTOR/CITY SOUL/BASS VINTAGE/TUBE OLD/SCHOOL SESSION/BASS WARM/TUBE
vintage: DUB/PLATE ROCK/STEADY REGGAE/ROOTS BLUES/BASS SHUFFLE/WALK COUNTRY/BASS THUMB/PICK FELT/MUTE
drive: ROCK/BASS GROWL/DRIVE CLASSIC/ROCK ARENA/BASS GRINDER/SLAB DIRTY/LOW OVERDRV/BASS PICK/ATTACK
drive: STONER/ROCK GARAGE/BASS HARD/ROCK PUNK/BASS BURNING/LOW HOT/WIRE
heavy: METAL/BASS DOOM/BASS SLUDGE/TONE DJENT/BASS HEAVY/LOWS THRASH/BASS DOWN/TUNED CRUSH/LOW SEISMIC/SHIFT TECTONIC/PLATE
funk: SLAP/FUNK POP/SLAP FUNK/MACHINE AUTO/WAH DISCO/BASS QUACK/ATTACK FUNKY/FILTER SYNTH/FUNK GHOST/NOTE GROOVE/POCKET
synth: SUB/SYNTH SYNTH/WAVE ROBOT/BASS OCTAVE/DOWN RETRO/SYNTH LASER/BASS ACID/LINE DARK/SYNTH PULSE/WIDTH
jazz: JAZZ/CLUB WALKING/LINE UPRIGHT/TONE FUSION/LEAD SMOOTH/JAZZ BEBOP/WALK LATIN/GROOVE COOL/JAZZ
fuzz: FUZZ/BASS SATURN/FUZZ VELVET/FUZZ BIG/FUZZ MONSTER/FUZZ
"""


def parse_names(table):
    rows = []
    for line in table.strip().splitlines():
        style, names = line.split(":", 1)
        for name in names.split():
            rows.append((style.strip(), name.split("/")))
    return rows


def amp_name(lines):
    return "".join(line.ljust(8)[:8] for line in lines)


def connections(order, reverse=False):
    hops = []
    chain = ["preset"] + order + ["preset"]
    for a, b in zip(chain, chain[1:]):
        for index in (0, 1):
            hops.append({"input": {"index": index, "nodeId": a}, "output": {"index": index, "nodeId": b}})
    return list(reversed(hops)) if reverse else hops


def node(slot, uid, values, shape):
    if shape == 0:
        return {"nodeId": slot, "nodeType": "dspUnit", "TalsenId": uid, "dspUnitParameters": values}
    if shape == 1:
        return {"TalsenId": uid, "dspUnitParameters": values, "nodeId": slot, "nodeType": "dspUnit"}
    return {"dspUnitParameters": values, "nodeType": "dspUnit", "nodeId": slot, "TalsenId": uid}


def document(family, name, nodes_by_slot, rng, bpm=True, shuffle=False, reverse=False):
    shape = rng.randrange(3)
    order = SLOTS[family]
    nodes = [node(slot, *nodes_by_slot[slot], shape) for slot in order]
    if shuffle:
        rng.shuffle(nodes)
    info = {"displayName": name, "product_id": PRODUCT[family], "author": "", "timestamp": SHARED_TIMESTAMP,
            "created_at": 0}
    if bpm:
        info["bpm"] = 0
    info.update({"preset_id": SHARED_PRESET_ID, "source_id": "", "is_factory_default": True})
    return {"nodeType": "preset", "nodeId": "preset", "version": "1.1", "numInputs": 2, "numOutputs": 2,
            "info": info, "audioGraph": {"nodes": nodes, "connections": connections(order, reverse)}}


def passthru():
    return ("ZELT_Passthru", {})


def effect(uid, family, rng, panel=None, **kw):
    if uid is None:
        return passthru()
    return (uid, node_values(uid, family, panel, **kw))


def knob_jitter(rng, centre, spread=1.5):
    return round(min(10.0, max(0.0, centre + rng.uniform(-spread, spread))), 1)


def amp_panel(uid, rng, gain_range, style):
    lo, hi = gain_range
    ids = [p["controlId"] for p in BY_ID[uid]["parameters"]]
    panel = {"gain": round(rng.uniform(lo, hi), 1), "volume": knob_jitter(rng, 6.0, 1.0)}
    scoop = style in ("metal", "heavy")
    for cid, centre in (("bass", 6.0 if scoop else 5.0), ("mid", 3.0 if scoop else 5.5), ("lowMid", 4.5),
                        ("highMid", 3.5 if scoop else 5.5), ("treble", 6.5 if style in ("country", "funk") else 5.5),
                        ("presence", 5.5), ("body", 5.0), ("sparkle", 5.0)):
        if cid in ids:
            panel[cid] = knob_jitter(rng, centre)
    if "gain" not in ids:
        del panel["gain"]
    return panel


CAB_BY_STYLE = {"clean": "open2x12", "country": "open2x12", "funk": "open2x12", "ambient": "open2x12",
                "blues": "open1x12", "crunch": "closed2x12", "fuzz": "open1x12",
                "lead": "closed4x12", "metal": "closed4x12", "punk": "closed4x12"}
BASS_CAB_BY_STYLE = {"vintage": "sealed1x15", "jazz": "sealed1x15", "heavy": "sealed8x10", "drive": "sealed8x10",
                     "fuzz": "sealed8x10", "clean": "ported4x10", "funk": "ported2x10", "synth": "ported4x10"}


def amp_voicing(uid, style):
    """Hidden settings that follow the style: the cabinet, and the bright switch on clean sounds."""
    ids = {p["controlId"] for p in BY_ID[uid]["parameters"]}
    extra = {}
    if "cabsimType" in ids:
        table = BASS_CAB_BY_STYLE if "ultraLow" in ids or uid in BMT_BASS else CAB_BY_STYLE
        extra["cabsimType"] = table.get(style, "closed4x12" if table is CAB_BY_STYLE else "ported4x10")
    if "bright" in ids and style in ("clean", "country", "funk"):
        extra["bright"] = True
    if "ultraLow" in ids and style in ("synth", "heavy"):
        extra["ultraLow"] = True
    return extra


def effect_panel(uid, rng, style):
    ids = {p["controlId"] for p in BY_ID[uid]["parameters"]}
    panel = {}
    if "time" in ids:
        panel["time"] = float(rng.choice([280, 320, 360, 375, 400, 420, 450, 480, 520, 600, 650]))
    if "feedback" in ids and "time" in ids:
        panel["feedback"] = float(rng.randrange(20, 55, 5))
    if "mix" in ids:
        panel["mix"] = float(rng.randrange(15, 45, 5)) if style != "ambient" else float(rng.randrange(35, 60, 5))
    if "decay" in ids:
        panel["decay"] = knob_jitter(rng, 8.0 if style == "ambient" else 4.5)
    if "drive" in ids:
        panel["drive"] = knob_jitter(rng, 3.0 if style in ("lead", "metal") else 5.0)
    if "rate" in ids:
        panel["rate"] = round(rng.uniform(0.4, 5.0), 2)
    if "depth" in ids:
        panel["depth"] = knob_jitter(rng, 5.0)
    return panel


def build_presets(family):
    table = BRANTOR_PRESETS if family == "brantor-vx" else DRAVIK_PRESETS
    styles = STYLES if family == "brantor-vx" else BASS_STYLES
    rows = parse_names(table)
    out = []
    for index, (style, lines) in enumerate(rows):
        rng = random.Random(f"{family}/{index}/{'/'.join(lines)}")
        if family == "brantor-vx":
            amps, stomps, mods, delays, verbs, gain = styles[style]
        else:
            amps, stomps, mods, delays, gain = styles[style]
        amp = amps[index % len(amps)]
        slots = {"amp": (amp, node_values(amp, family, amp_panel(amp, rng, gain, style), extra=amp_voicing(amp, style)))}
        for slot, choices in (("stomp", stomps), ("mod", mods), ("delay", delays)):
            uid = rng.choice(choices)
            if uid is not None and any(uid == chosen for chosen, _ in slots.values()):
                uid = None  # one unit once per chain
            slots[slot] = effect(uid, family, rng, effect_panel(uid, rng, style) if uid else None,
                                 bypassed=(slot == "stomp" and rng.random() < 0.15))
        if family == "brantor-vx":
            uid = rng.choice(verbs)
            slots["reverb"] = effect(uid, family, rng, effect_panel(uid, rng, style) if uid else None)
        else:
            use_eq = rng.random() < 0.55
            slots["eq"] = effect("ZELT_BassContour" if use_eq else None, family, rng,
                                 {"low": float(rng.choice([-2, 0, 1, 2, 3])), "highMid": float(rng.choice([-2, -1, 0, 1, 2]))}
                                 if use_eq else None)
        name = amp_name(lines)
        bpm = True
        if family == "dravik-vx" and lines == ["SLAP", "FUNK"]:
            name = name.rstrip() + "  "  # the amplifier kept this one's name two characters short
        if family == "dravik-vx" and index in (17, 58):
            bpm = False
        out.append(document(family, name, slots, rng, bpm=bpm, shuffle=index % 5 == 3, reverse=index % 7 == 2))
    return out


def empty_preset(family):
    rng = random.Random(family)
    slots = {slot: passthru() for slot in SLOTS[family]}
    amp = EMPTY_AMP[family]
    slots["amp"] = (amp, node_values(amp, family))
    doc = document(family, "EMPTY" + " " * 11, slots, rng, bpm=False)
    for n in doc["audioGraph"]["nodes"]:
        n_sorted = {"TalsenId": n["TalsenId"], "dspUnitParameters": n["dspUnitParameters"], "nodeId": n["nodeId"],
                    "nodeType": "dspUnit"}
        n.clear()
        n.update(n_sorted)
    return doc


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    data = os.path.join(root, "data")
    os.makedirs(os.path.join(data, "presets"), exist_ok=True)
    catalogue = {"comment": "Unit catalogue: every DSP unit once; each family list takes the units it names.",
                 "presetDefaults": {"presetId": SHARED_PRESET_ID, "timestamp": SHARED_TIMESTAMP},
                 "profiles": PROFILES, "emptyPresetAmp": EMPTY_AMP, "units": UNITS}
    with open(os.path.join(data, "catalogue.json"), "w", encoding="utf-8") as f:
        json.dump(catalogue, f, indent=1, ensure_ascii=False)
        f.write("\n")
    for family in ("brantor-vx", "dravik-vx"):
        presets = {"emptyPreset": empty_preset(family), "factoryPresets": build_presets(family)}
        with open(os.path.join(data, "presets", family + ".json"), "w", encoding="utf-8") as f:
            json.dump(presets, f, indent=1, ensure_ascii=False)
            f.write("\n")
    counts = {}
    for u in UNITS:
        for fam in u["lists"]:
            counts[fam] = counts.get(fam, 0) + 1
    print("units per list:", counts)
    print("presets:", len(parse_names(BRANTOR_PRESETS)), len(parse_names(DRAVIK_PRESETS)))


if __name__ == "__main__":
    main()
