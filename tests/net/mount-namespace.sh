# Sourced by the wrappers that bind a private file over a system one.
# unshare_private CMD...: runs CMD in a private mount namespace (root makes one;
# anyone else needs a user namespace for it). Where none can be made, as in a
# chroot (whose root is no mount point, and which may not make user namespaces),
# the test is skipped (77) rather than run against the machine's own files.
unshare_private() {
  local flags=(-m --propagation private)
  [ "$(id -u)" -eq 0 ] || flags=(-r "${flags[@]}")
  if ! unshare "${flags[@]}" true 2>/dev/null; then
    echo "SKIP: no private mount namespace can be made here (a chroot?), so the system's" \
      "files cannot be replaced for this test alone" >&2
    return 77
  fi
  unshare "${flags[@]}" "$@"
}
