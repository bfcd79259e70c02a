#!/usr/bin/env python3
"""The balance note on crafted CSVs: the longest stretch without a new highest stage (a stage
drop after a retired boss is no progress; a stretch still open at the end counts), the played
time inside it, bosses failing more than half their attempts and the stage after N days."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import balance_note  # noqa: E402

HEADER = "time_s,day,event,session,stage,max_stage,coins\n"
DAY = balance_note.DAY


def write_csv(dir_, name, rows):
    path = os.path.join(dir_, name)
    with open(path, "w") as f:
        f.write(HEADER)
        for t, event, stage in rows:
            f.write(f"{t},{t / DAY:.4f},{event},1,{stage},{stage},0\n")
    return path


class Note(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name

    def tearDown(self):
        self.tmp.cleanup()

    def rows(self, rows):
        return balance_note.read_rows(write_csv(self.dir, "run.csv", rows))

    def test_longest_stall(self):
        cases = [
            # (rows, expected (start, end, stage))
            ("steady progress, the longest gap wins",
             [(0, "start", 1), (60, "play", 5), (600, "play", 9), (660, "play", 10)], (60, 600, 5)),
            ("a retired boss drops the stage: no progress until the best is passed",
             [(0, "start", 9), (100, "play", 10), (200, "play", 9), (900, "play", 10), (1000, "play", 11)],
             (100, 1000, 10)),
            ("a stall still open at the end counts to the last row",
             [(0, "start", 1), (50, "play", 30), (5000, "leave", 30)], (50, 5000, 30)),
        ]
        for label, rows, want in cases:
            with self.subTest(label):
                self.assertEqual(balance_note.longest_stall(self.rows(rows)), want)
        self.assertIsNone(balance_note.longest_stall(self.rows([(0, "start", 1)])))

    def test_played_time_inside_a_stall_leaves_out_the_time_away(self):
        rows = self.rows([(0, "start", 1), (300, "leave", 20), (20000, "return", 20), (20300, "leave", 20),
                          (40000, "return", 20), (40100, "play", 21)])
        t0, t1, stage = balance_note.longest_stall(rows)
        self.assertEqual((t0, t1, stage), (300, 40100, 20))
        self.assertEqual(balance_note.played_between(rows, t0, t1), 300 + 100)

    def test_stage_after_days(self):
        rows = self.rows([(0, "start", 1), (DAY - 10, "leave", 40), (DAY + 10, "return", 41), (7 * DAY, "leave", 90)])
        self.assertEqual(balance_note.stage_at(rows, 1), 40)
        self.assertEqual(balance_note.stage_at(rows, 7), 90)
        self.assertIsNone(balance_note.stage_at(rows, 30), "the run is shorter than 30 days")

    def test_bosses_failing_more_than_half_over_all_seeds(self):
        a = {10: {"attempts": 1, "losses": 0}, 20: {"attempts": 2, "losses": 1}, 30: {"attempts": 3, "losses": 2}}
        b = {20: {"attempts": 2, "losses": 2}, 30: {"attempts": 1, "losses": 0}}
        # 20: 3 of 4 lost; 30: 2 of 4 is exactly half, not more.
        self.assertEqual(balance_note.failing_bosses([a, b]), [(20, 4, 3)])

    def test_the_note_names_the_stall_the_bosses_and_the_days(self):
        rows = self.rows([(0, "start", 1), (3600, "play", 50), (DAY + 3600, "play", 51), (2 * DAY, "leave", 60)])
        lines = balance_note.note({"casual": [(1, rows, {50: {"attempts": 3, "losses": 2}})]}, [1])
        text = "\n".join(lines)
        self.assertIn("longest stall: 24.0 h", text)
        self.assertIn("at stage 50", text)
        self.assertIn("50 (2/3 lost)", text)
        self.assertIn("day 1: 50", text)


if __name__ == "__main__":
    unittest.main()
