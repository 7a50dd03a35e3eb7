#!/usr/bin/env bash
# Runs a Python test in the virtual environment that holds the reference SiLA 2 client.
# A missing environment is a failure with the way to make it, never a silent skip.
venv=$1
shift
if ! "$venv/bin/python" -c "import sila2, cryptography" 2>/dev/null; then
  echo "FAILED: the virtual environment $venv with the reference SiLA 2 client is missing."
  echo "tools/test makes it; by hand: python3 -m venv $venv && $venv/bin/pip install sila2==0.14.0 cryptography"
  exit 1
fi
exec "$venv/bin/python" "$@"
