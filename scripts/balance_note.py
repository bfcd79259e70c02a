"""The balance note of scripts/balance: reads the autoplayer's CSVs (a row per minute of play and
at each leaving and return; a table of boss fights by stage) and finds where progress stalls
(the longest stretch without a new highest stage), the bosses that fail more than half their
attempts and the stage reached after given days. Pure functions of the rows; no plotting."""

import csv
import statistics

DAY = 86400.0


def read_rows(path):
    """The rows of a run's CSV as dicts of numbers (the event column stays text)."""
    with open(path, newline="") as f:
        rows = []
        for r in csv.DictReader(f):
            rows.append({k: (v if k == "event" else float(v)) for k, v in r.items()})
        return rows


def read_bosses(path):
    """The boss table: {stage: {"attempts", "wins", "losses", "continues", "seconds"}}."""
    out = {}
    with open(path, newline="") as f:
        for r in csv.DictReader(f):
            out[int(r["stage"])] = {k: float(v) for k, v in r.items() if k != "stage"}
    return out


def played_between(rows, t0, t1):
    """Seconds of play (between a "start"/"return" and its "leave") within [t0, t1]."""
    played, since = 0.0, None
    for r in rows:
        t, e = r["time_s"], r["event"]
        if e in ("start", "return"):
            since = t
        elif e == "leave" and since is not None:
            a, b = max(since, t0), min(t, t1)
            if b > a:
                played += b - a
            since = None
    if since is not None and rows:
        a, b = max(since, t0), min(rows[-1]["time_s"], t1)
        if b > a:
            played += b - a
    return played


def longest_stall(rows):
    """The longest stretch of device time without a new highest stage: (start_s, end_s, stage).
    A stage lower than the best so far (a retired boss) is no progress; a stretch still open at
    the last row ends there. None for fewer than two rows."""
    if len(rows) < 2:
        return None
    best = rows[0]["stage"]
    since = rows[0]["time_s"]
    worst = (since, since, best)
    for r in rows[1:]:
        if r["stage"] > best:
            if r["time_s"] - since > worst[1] - worst[0]:
                worst = (since, r["time_s"], best)
            best, since = r["stage"], r["time_s"]
    end = rows[-1]["time_s"]
    if end - since > worst[1] - worst[0]:
        worst = (since, end, best)
    return worst


def stage_at(rows, day):
    """Highest stage reached by `day` days of device time; None when the run is shorter."""
    if not rows or rows[-1]["time_s"] < day * DAY - 3600:
        return None
    best = None
    for r in rows:
        if r["time_s"] > day * DAY:
            break
        best = r["stage"] if best is None else max(best, r["stage"])
    return best


def failing_bosses(tables):
    """Bosses that lost more than half their attempts over all the given boss tables:
    [(stage, attempts, losses)] by stage."""
    total = {}
    for t in tables:
        for stage, b in t.items():
            a, l = total.get(stage, (0, 0))
            total[stage] = (a + b["attempts"], l + b["losses"])
    return [(s, int(a), int(l)) for s, (a, l) in sorted(total.items()) if a > 0 and l * 2 > a]


def _hours(seconds):
    return seconds / 3600.0


def note(runs, days_marks=(1, 7, 30)):
    """The note's lines. `runs`: {policy: [(seed, rows, bosses)]}."""
    lines = []
    for policy, seeds in runs.items():
        lines.append(f"{policy}:")
        stalls = []
        for seed, rows, _ in seeds:
            s = longest_stall(rows)
            if s:
                stalls.append((s[1] - s[0], seed, s, played_between(rows, s[0], s[1])))
        if stalls:
            length, seed, (t0, t1, stage), played = max(stalls)
            lines.append(
                f"  longest stall: {_hours(length):.1f} h ({played / 60:.0f} min of play) at stage {int(stage)},"
                f" day {t0 / DAY:.2f} to {t1 / DAY:.2f} (seed {seed})")
        fails = failing_bosses([b for _, _, b in seeds])
        if fails:
            shown = ", ".join(f"{s} ({l}/{a} lost)" for s, a, l in fails[:12])
            more = f" and {len(fails) - 12} more" if len(fails) > 12 else ""
            lines.append(f"  bosses failing more than half their attempts: {shown}{more}")
        else:
            lines.append("  no boss fails more than half its attempts")
        marks = []
        for d in days_marks:
            got = [v for v in (stage_at(rows, d) for _, rows, _ in seeds) if v is not None]
            if got:
                med = statistics.median(got)
                span = f" ({int(min(got))}-{int(max(got))})" if len(got) > 1 and min(got) != max(got) else ""
                marks.append(f"day {d}: {int(med)}{span}")
        if marks:
            lines.append("  stage reached: " + ", ".join(marks))
    return lines
