"""Reads clips on servers of many kinds with the command.

    read_test.py --corvid PATH CLIP.mxf
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from long_clip import lengthen, unfinished
from on_a_server import OnAServer, clip, main, run
from server import Server


class Reads(OnAServer):
    def test_whatever_a_file_gives(self):
        for mode in ("plain", "strong", "weak", "little", "slow"):
            with self.subTest(mode):
                self.assert_read(mode)

    def test_a_small_file_that_comes_whole(self):
        for mode in ("plain", "whole", "endless"):
            with self.subTest(mode):
                self.assert_read(mode, "small.mxf")

    def test_a_long_file_that_comes_whole_where_people_say_so(self):
        self.assert_read("whole", "clip.mxf", "--download")
        self.assert_read("endless", "clip.mxf", "--download")

    def test_what_goes_well_the_next_time(self):
        for mode in ("cut/1", "headless/1", "status/503/3", "status/429/4", "status/408/1", "status/500/1"):
            with self.subTest(mode):
                self.assert_read(mode)

    def test_where_redirects_lead(self):
        for mode in ("redirect/1/plain", "redirect/5/plain", "signed"):
            with self.subTest(mode):
                self.assert_read(mode)

    def test_again_from_the_first_address_where_a_signature_is_too_old(self):
        self.assert_read("signed")
        paths = [request.path for request in self.server.requests]
        self.assertGreater(len([path for path in paths if path.startswith("/signed")]), 1)

    def test_with_a_user_and_a_password(self):
        for mode in ("user", "redirect/1/user"):
            done = run("get", self.address(mode, user="ann:word@"), "@sets")
            self.assertEqual(done.returncode, 0, done.stderr)

    def test_with_every_verb(self):
        address = self.address("plain")
        for verb in (["info"], ["info", "--json"], ["to-xml"], ["to-json"], ["check"],
                     ["check", "--json"], ["get", "-q", "@title"], ["get", "-q", "@codec"]):
            with self.subTest(verb):
                remote = run(*verb, address)
                local = run(*verb, self.clip)
                self.assertEqual(remote.returncode, local.returncode, remote.stderr)
                self.assertEqual(remote.stdout.replace(address, "X").replace("corvid", ""),
                                 local.stdout.replace(self.clip, "X").replace("corvid", ""))
        self.assertEqual(run("diff", address, self.clip).returncode, 0)
        page = os.path.join(self.folder, "page.html")
        self.assertEqual(run("report", address, "-o", page).returncode, 0)

    def test_strong_tags_alone_are_required(self):
        for mode, required in (("strong", True), ("weak", False)):
            self.server.forget()
            self.assert_read(mode)
            later = self.server.requests[1:]
            self.assertTrue(later)
            self.assertEqual([request.if_match is not None for request in later],
                             [required] * len(later))

    def test_little_of_a_long_file(self):
        gap = 20 * 10 ** 9
        lengthen(clip(), os.path.join(self.folder, "long.mxf"), gap)
        local = run("to-xml", os.path.join(self.folder, "long.mxf"))
        self.assertEqual(local.returncode, 0, local.stderr)
        for verb in ("info", "to-xml"):
            self.server.forget()
            done = run(verb, self.address("plain", "long.mxf"))
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertLess(self.server.sent(), 4 * 2 ** 20)
            print(f"{verb} of a clip of {gap} bytes: {self.server.sent()} bytes in "
                  f"{len(self.server.requests)} requests", file=sys.stderr)
        self.assertEqual(done.stdout, local.stdout)

    def test_a_clip_of_many_partitions(self):
        path = os.path.join(self.folder, "wide.mxf")
        for partitions in (40, 400, 900):
            lengthen(clip(), path, 2 * 10 ** 9, partitions=partitions)
            local = run("info", "--json", path)
            self.assertEqual(local.returncode, 0, local.stderr)
            self.server.forget()
            done = run("info", "--json", self.address("plain", "wide.mxf"))
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertEqual(done.stdout.replace(self.address("plain", "wide.mxf"), "X"),
                             local.stdout.replace(path, "X"))
            print(f"info of a clip of {partitions} added partitions: {self.server.sent()} bytes in "
                  f"{len(self.server.requests)} requests", file=sys.stderr)
            self.assertLess(self.server.sent(), 10 * 2 ** 20 + partitions * 20 * 1024)


class Refuses(OnAServer):
    def test_what_servers_do_not_give(self):
        for mode, what in (
            ("nowhere", "the server has nothing there (404)"),
            ("status/403/9", "the server refuses access (403)"),
            ("status/410/9", "the server has nothing there (410)"),
            ("status/418/9", "the server answers with status 418"),
            ("status/503/9", "the server answers with status 503"),
            ("user", "the server wants a user and a password (401)"),
            ("whole", "sends no parts of files, and it is longer than 1048576 bytes; --download "),
            ("endless", "sends no parts of files, and it is longer than 1048576 bytes"),
            ("elsewhere", "the server sends other bytes than those asked for"),
            ("unsaid", "the server does not say which bytes it sends"),
            ("more", "the server sends more bytes than it says"),
            ("gzip", "the server sends it compressed, though asked not to"),
            ("redirect/6/plain", "more than 5 redirects"),
        ):
            with self.subTest(mode):
                self.assert_refused(mode, what)

    def test_a_file_that_changes_while_it_is_read(self):
        for mode in ("replaced", "tags", "dates", "grows", "shrinks"):
            with self.subTest(mode):
                self.assert_refused(mode, "it was changed while it was read")
        self.assert_refused("stops", "the server sends no parts of it any more")

    def test_an_empty_file(self):
        local = run("to-xml", os.path.join(self.folder, "empty.mxf"))
        remote = self.read("plain", "empty.mxf")
        self.assertEqual(remote.returncode, local.returncode)
        self.assertEqual(remote.stderr.split(": ", 2)[-1].split(": ")[-1],
                         local.stderr.split(": ", 2)[-1].split(": ")[-1])

    def test_to_ask_again_where_that_can_not_help(self):
        for code in (401, 403, 404):
            self.server.forget()
            self.read(f"status/{code}/9")
            self.assertEqual(len(self.server.requests), 1)

    def test_to_ask_more_than_five_times(self):
        self.read("status/503/9")
        self.assertEqual(len(self.server.requests), 5)

    def test_redirects_that_are_no_longer_http(self):
        for target in ("file:///etc/passwd", "ftp://127.0.0.1/clip.mxf"):
            done = run("info", self.address("to", "") + "?to=" + target)
            self.assertEqual(done.returncode, 3)
            self.assertIn("the server leads to what is no http or https address", done.stderr)

    def test_any_address_where_people_say_so(self):
        done = run("info", "--no-remote", self.address("plain") + "?key=SECRET")
        self.assertEqual(done.returncode, 2)
        self.assertIn("--no-remote", done.stderr)
        self.assertNotIn("SECRET", done.stderr)
        self.assertEqual(self.server.requests, [])

    def test_to_edit_what_is_on_a_server(self):
        for arguments in (["set", "Preface/Version=1.3"], ["recover"]):
            done = run(arguments[0], self.address("plain"), *arguments[1:])
            self.assertNotEqual(done.returncode, 0)
        self.assertEqual(self.server.requests, [])

    def test_a_server_that_is_not_there(self):
        done = run("info", "http://ann:SECRET@127.0.0.1:1/clip.mxf?key=SECRET#SECRET")
        self.assertEqual(done.returncode, 3)
        self.assertIn("http://127.0.0.1:1/clip.mxf: can't read", done.stderr.replace("corvid: ", ""))
        self.assertNotIn("SECRET", done.stderr)

    def test_to_read_more_than_a_clip_may_need(self):
        wide = os.path.join(self.folder, "wide.mxf")
        lengthen(clip(), wide, 2 * 10 ** 9, partitions=2000)
        endless = os.path.join(self.folder, "unfinished.mxf")
        unfinished(clip(), endless, 80 * 2 ** 20)
        for mode, path, what in (("plain", endless, "more than 67108864 bytes would be needed"),
                                 ("plain", wide, "more than 1000 requests would be needed"),
                                 ("crumbs", wide, "more than 1000 requests would be needed")):
            local = run("info", path)
            self.assertEqual(local.returncode, 0, local.stderr)
            self.server.forget()
            done = run("info", self.address(mode, os.path.basename(path)))
            self.assertEqual(done.returncode, 3, done.stderr)
            self.assertIn(what + "; fetch the file and read the copy", done.stderr)
            self.assertLess(self.server.sent(), 66 * 2 ** 20)
            self.assertLessEqual(len(self.server.requests), 1000)


class KeepsSecrets(OnAServer):
    def test_in_all_that_it_prints(self):
        for mode, name in (("plain", "clip.mxf"), ("plain", "none.mxf"), ("gzip", "clip.mxf"),
                           ("nowhere", "clip.mxf"), ("cut/9", "small.mxf")):
            for verb in (["info"], ["info", "--json"], ["check"], ["check", "--json"],
                         ["get", "-q", "@file"], ["to-xml"], ["to-json"], ["diff", self.clip]):
                if mode == "cut/9" and verb != ["info"]:
                    continue
                with self.subTest(mode=mode, verb=verb):
                    done = run(*verb, self.address(mode, name, user="ann:SECRET@") +
                               "?key=SECRET&SECRET#SECRET")
                    self.assertNotIn("SECRET", done.stdout + done.stderr)
                    self.assertNotIn("ann", done.stderr)

    def test_of_two_clips(self):
        address = self.address("plain", user="ann:SECRET@") + "?key=SECRET"
        against = os.path.join(self.folder, "against")
        for verb in (["diff", "--json", address, self.small], ["diff", self.small, address],
                     ["diff", "--against", against, address],
                     ["diff", "--json", "--against", against, address]):
            done = run(*verb)
            self.assertNotIn("SECRET", done.stdout + done.stderr)

    def test_of_addresses_where_none_is_read(self):
        address = self.address("plain", user="ann:SECRET@") + "?key=SECRET"
        for verb in (["recover", address], ["set", address, "Preface/Version=1.3", "--dry-run"],
                     ["from-xml", address], ["to-xml", self.small, "-o", address],
                     ["info", "--dictionary", address, self.small],
                     ["get", "-q", "@file", "--files-from", address],
                     ["get", "-q", "@file", "--log", address, self.small, self.clip]):
            done = run(*verb)
            self.assertNotEqual(done.returncode, 0, verb)
            self.assertNotIn("SECRET", done.stdout + done.stderr, verb)
        self.assertEqual(self.server.requests, [])

    def test_from_servers_that_redirects_lead_to(self):
        other = Server(self.folder)
        self.addCleanup(other.server_close)
        self.addCleanup(other.shutdown)
        target = other.address("user", "clip.mxf")
        done = run("info", self.server.address("to", "", user="ann:word@") + "?to=" + target)
        self.assertEqual(done.returncode, 3)
        self.assertIn("(401)", done.stderr)

    def test_of_a_file_in_the_home_folder(self):
        home = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, home)
        with open(os.path.join(home, ".netrc"), "w") as file:
            file.write("machine 127.0.0.1 login ann password word\n")
        done = run("info", self.address("user"), environment={"HOME": home})
        self.assertIn("(401)", done.stderr)


class Encrypted(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp()
        shutil.copy(clip(), os.path.join(cls.folder, "clip.mxf"))
        cls.authority = os.path.join(cls.folder, "authority.pem")
        key = os.path.join(cls.folder, "key.pem")
        subprocess.run(
            ["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
             "/CN=localhost", "-addext", "subjectAltName=DNS:localhost", "-keyout", key, "-out",
             cls.authority],
            check=True, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        cls.server = Server(cls.folder, cls.authority, key)
        cls.plain = Server(cls.folder)

    @classmethod
    def tearDownClass(cls):
        for server in (cls.server, cls.plain):
            server.shutdown()
            server.server_close()
        shutil.rmtree(cls.folder)

    def info(self, address):
        return run("info", address, environment={"SSL_CERT_FILE": self.authority})

    def test_is_read_from_a_server_that_is_trusted(self):
        done = self.info(self.server.address("plain", "clip.mxf", host="localhost"))
        self.assertEqual(done.returncode, 0, done.stderr)

    def test_needs_certificates_to_trust(self):
        done = run("info", self.server.address("plain", "clip.mxf", host="localhost"),
                   environment={"SSL_CERT_FILE": self.folder + "/none"})
        self.assertEqual(done.returncode, 3)
        self.assertIn("install ca-certificates", done.stderr)

    def test_is_refused_from_any_other(self):
        done = run("info", self.server.address("plain", "clip.mxf", host="localhost"))
        self.assertEqual(done.returncode, 3)
        self.assertIn("certificate", done.stderr)
        done = self.info(self.server.address("plain", "clip.mxf", host="127.0.0.1"))
        self.assertEqual(done.returncode, 3)

    def test_does_not_become_plain(self):
        done = self.info(self.server.address("to", "", host="localhost") + "?to=" +
                         self.plain.address("plain", "clip.mxf"))
        self.assertEqual(done.returncode, 3)
        self.assertIn("the server leads from https to http", done.stderr)
        self.assertEqual(self.plain.requests, [])

    def test_is_what_plain_may_become(self):
        done = self.info(self.plain.address("to", "") + "?to=" +
                         self.server.address("plain", "clip.mxf", host="localhost"))
        self.assertEqual(done.returncode, 0, done.stderr)


if __name__ == "__main__":
    main()
