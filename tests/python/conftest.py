"""Shared fixtures of the Python module's tests: the sample drawings (read in
place, never written), zumenscope-cli of the same build to compare with."""
import json
import os
import subprocess

import pytest

SAMPLES = os.environ.get("ZS_SAMPLES") or os.path.join(os.path.dirname(__file__), "..", "..", "..", "shared",
                                                       "samples")
CLI = os.environ.get("ZS_CLI", "zumenscope-cli")

# The drawings and figures among the samples (the folder also holds notes).
SAMPLE_NAMES = sorted(n for n in (os.listdir(SAMPLES) if os.path.isdir(SAMPLES) else [])
                      if n.lower().endswith((".jww", ".jws")))


def sample(name):
    if not os.path.isdir(SAMPLES):
        message = f"sample drawings not found at {SAMPLES} (set ZS_SAMPLES)"
        if os.environ.get("ZS_REQUIRE_SAMPLES") == "1":
            pytest.fail(message)
        pytest.skip(message)
    return os.path.join(SAMPLES, name)


def cli(*args, check=True):
    """Runs zumenscope-cli; answers (returncode, stdout bytes, stderr text)."""
    p = subprocess.run([CLI, *args], capture_output=True, env={**os.environ, "QT_QPA_PLATFORM": "offscreen"})
    if check and p.returncode != 0:
        raise AssertionError(f"zumenscope-cli {' '.join(args)} failed: {p.stderr.decode(errors='replace')}")
    return p.returncode, p.stdout, p.stderr.decode("utf-8", errors="replace")


def cli_info(path):
    return json.loads(cli("info", "--json", path, check=False)[1])


@pytest.fixture(params=SAMPLE_NAMES or ["(no samples)"])
def sample_path(request):
    return sample(request.param)
